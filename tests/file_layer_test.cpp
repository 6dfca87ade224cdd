/*
 * Checks the directory file layer against real files in temporary directories: which name it opens
 * or creates, reads and writes at a position, the backup, and closing a file that was only created
 * by the open. Tests put files in place, open through MakeDirectoryFileLayer and OpenSaveFile, and
 * look at the result with plain streams that do not depend on SaveFile. Refusals are expected as a
 * thrown Failure. Tests about permissions run their look without root's rights, because root is
 * not held back by permission bits.
 */
#include "savegame/file_layer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "savegame_fixture.h"
#include "pc/host_stop.h"
#include "screen/ends.h"

namespace qvs {
namespace {

using test::TempDir;

// An existing file is emptied and refilled in place, so it remains the same file to anyone who has
// it open. The stream is a temporary, which means the content is written out when the statement
// ends.
void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// A missing file reads as an empty string, so tests that care about the difference check for
// existence separately.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadAll(SaveFile& file) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Length()));
  EXPECT_EQ(file.ReadAt(0, bytes), bytes.size());
  return std::string(bytes.begin(), bytes.end());
}

// Since each file holds its own name, the bytes read back tell which of several candidates was
// opened.
struct FindCase {
  const char* what;
  std::vector<std::string> present;  // each file holds its own name
  std::string opened;                // empty: a new, empty SAVE7.GAM
};

class FindSaveFile : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindSaveFile, OpensTheMatchingNameOrCreatesSave7Gam) {
  const FindCase& c = GetParam();
  TempDir dir;
  for (const auto& name : c.present) WriteFile(dir / name, name);
  // The layer is a temporary destroyed at the end of this statement, so the SaveFile must go on
  // working without it.
  auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();

  if (c.opened.empty()) {
    EXPECT_EQ(file->Length(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "SAVE7.GAM"));
    EXPECT_EQ(std::filesystem::file_size(dir / "SAVE7.GAM"), 0u);
  } else {
    EXPECT_EQ(ReadAll(*file), c.opened);
  }
  // Nothing but the created file is added; nothing is emptied.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++entries;
    const std::string name = entry.path().filename().string();
    // Skips only a SAVE7.GAM that the open created, which is empty. Every file that was there
    // before must still hold its name.
    if (name != "SAVE7.GAM" || !c.opened.empty()) {
      EXPECT_EQ(ReadFile(entry.path()), name);
    }
  }
  // For the similar names this makes 4 + 1 = 5 entries, and for a match exactly the files that
  // were present.
  EXPECT_EQ(entries, c.present.size() + (c.opened.empty() ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Names, FindSaveFile,
    ::testing::Values(
        FindCase{"upper case", {"SAVE7.GAM"}, "SAVE7.GAM"},
        FindCase{"lower case", {"save7.gam"}, "save7.gam"},
        FindCase{"mixed case", {"Save7.Gam"}, "Save7.Gam"},
        FindCase{"exact name wins", {"save7.gam", "SAVE7.GAM", "Save7.gam"}, "SAVE7.GAM"},
        FindCase{"smallest name otherwise", {"save7.gam", "sAVE7.GAM", "Save7.gam"}, "Save7.gam"},
        FindCase{"similar names do not count", {"save7.gam.bak", "save7.ga", "xsave7.gam", "save8.gam"}, ""},
        FindCase{"empty directory", {}, ""}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "upper case"
      // becomes "upper_case".
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(DirectoryFileLayer, LooksOnlyInItsOwnDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  WriteFile(dir / "sub" / "SAVE7.GAM", "elsewhere");
  auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  // Length 0 shows that a new file was made here instead of the one in "sub" being opened.
  EXPECT_EQ(file->Length(), 0);
  EXPECT_EQ(ReadFile(dir / "sub" / "SAVE7.GAM"), "elsewhere");
}

TEST(DirectoryFileLayer, RefusesWhatIsNotARegularFile) {
  {
    TempDir dir;
    // The directory's name matches apart from case, yet it must lead to a Failure and not to a new
    // file beside it.
    std::filesystem::create_directory(dir / "save7.gam");
    EXPECT_THROW(MakeDirectoryFileLayer(dir.path())->OpenSaveFile(), Failure);
  }
  {
    TempDir dir;  // a FIFO opens without blocking for read-write; it must not be used
    ASSERT_EQ(::mkfifo((dir / "SAVE7.GAM").c_str(), 0666), 0);
    EXPECT_THROW(MakeDirectoryFileLayer(dir.path())->OpenSaveFile(), Failure);
  }
  {
    TempDir dir;
    EXPECT_THROW(MakeDirectoryFileLayer(dir / "missing")->OpenSaveFile(), Failure);
    // A missing directory is an error; the open must not create it.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  }
}

TEST(DirectoryFileLayer, FollowsALinkToARegularFile) {
  TempDir dir;
  WriteFile(dir / "real", "linked");
  std::filesystem::create_symlink(dir / "real", dir / "SAVE7.GAM");
  EXPECT_EQ(ReadAll(*MakeDirectoryFileLayer(dir.path())->OpenSaveFile()), "linked");
}

// Runs `look` without root's rights, which would open or list anything: as
// root in a child process that gives them up. Returns what `look` returns,
// or kCannotTest.
constexpr int kCannotTest = 2;
// `look` reports through its return value because it may run in a child process, where a failed
// EXPECT would not reach the parent's test result. The value travels as an exit status, so it must
// be small, and 2 is taken by kCannotTest.
int Unprivileged(const std::function<int()>& look) {
  if (::geteuid() != 0) return look();
  const pid_t child = ::fork();
  if (child < 0) return kCannotTest;
  // The child leaves through _exit, so neither exit handlers nor the destructors of the test
  // objects it copied from the parent run a second time.
  if (child == 0) {
    // The group must go first: once setuid has given up root, setgid would no longer be allowed.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(kCannotTest);
    ::_exit(look());
  }
  int status = 0;
  // A child that was killed or could not be waited for counts as a wrong outcome, not as a reason
  // to skip.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
}

TEST(DirectoryFileLayer, RefusesAFileItMayNotWrite) {
  TempDir dir;
  WriteFile(dir / "SAVE7.GAM", "locked");
  // The directory stays open to all, so that the child can find the file and only the file's own
  // mode stands in the way.
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  std::filesystem::permissions(dir / "SAVE7.GAM", std::filesystem::perms(0444));
  // 0 when refused with the file and the cause named.
  const int outcome = Unprivileged([&] {
    try {
      MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
      return 1;
    } catch (const Failure& failure) {
      // The message must be the full path followed by the system's text for the error; any other
      // wording counts as a failure.
      return std::string(failure.what()) == (dir / "SAVE7.GAM").string() + ": Permission denied" ? 0 : 1;
    }
  });
  if (outcome == kCannotTest) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(ReadFile(dir / "SAVE7.GAM"), "locked");
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each digit is its own position, which makes the expected strings below easy to check: three
    // bytes from 4 are "456".
    WriteFile(dir / "SAVE7.GAM", "0123456789");
    file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  }
  std::string OnDisk() { return ReadFile(dir / "SAVE7.GAM"); }

  // Declared before `file` so that it is destroyed after it, when the file is no longer held open.
  TempDir dir;
  std::unique_ptr<SaveFile> file;
};

TEST_F(SaveFileTest, OpeningKeepsTheBytesAndReadsAtAnyPosition) {
  EXPECT_EQ(file->Length(), 10);
  std::array<std::uint8_t, 3> three{};
  EXPECT_EQ(file->ReadAt(4, three), 3u);
  EXPECT_EQ(std::string(three.begin(), three.end()), "456");
}

TEST_F(SaveFileTest, ReadsComeBackShortAtTheEnd) {
  std::array<std::uint8_t, 4> four{};
  // Two of the ten bytes lie at or after 8. Reading at or beyond the end is no error and gives 0;
  // only a negative position throws.
  EXPECT_EQ(file->ReadAt(8, four), 2u);
  EXPECT_EQ(file->ReadAt(10, four), 0u);
  EXPECT_EQ(file->ReadAt(1000, four), 0u);
  // ReadExactly turns a short read into a Failure: 8 + 4 passes the end at 10, while 6 + 4 just
  // reaches it.
  EXPECT_THROW(ReadExactly(*file, 8, four), Failure);
  EXPECT_NO_THROW(ReadExactly(*file, 6, four));
  EXPECT_THROW(file->ReadAt(-1, four), Failure);
}

TEST_F(SaveFileTest, WritesPatchInPlaceAndNeverExtend) {
  const std::array<std::uint8_t, 2> ab = {'a', 'b'};
  file->WriteAt(3, ab);
  // 8 + 2 ends exactly at the length of 10, the last position where two bytes fit.
  file->WriteAt(8, ab);
  EXPECT_EQ(OnDisk(), "012ab567ab");

  // One of the two bytes would still fit, but the write must be refused as a whole; the unchanged
  // content below confirms that it was not written.
  EXPECT_THROW(file->WriteAt(9, ab), Failure);
  EXPECT_THROW(file->WriteAt(20, ab), Failure);
  EXPECT_THROW(file->WriteAt(-1, ab), Failure);
  EXPECT_EQ(OnDisk(), "012ab567ab");
}

TEST_F(SaveFileTest, NothingWorksOnceClosed) {
  file->Flush();
  file->Close();
  std::array<std::uint8_t, 1> one{};
  EXPECT_THROW(file->Length(), Failure);
  EXPECT_THROW(file->ReadAt(0, one), Failure);
  EXPECT_THROW(file->WriteAt(0, one), Failure);
  EXPECT_THROW(file->Flush(), Failure);
  // Closing twice is an error as well, so a caller must close exactly once.
  EXPECT_THROW(file->Close(), Failure);
  EXPECT_EQ(OnDisk(), "0123456789");
}

TEST_F(SaveFileTest, TheNameLeadsToTheFileUntilItIsReplacedOrRemoved) {
  EXPECT_TRUE(file->StillAtItsName());
  const std::array<std::uint8_t, 1> x = {'x'};
  file->WriteAt(0, x);  // changed in place: still the same file
  EXPECT_TRUE(file->StillAtItsName());

  // The replacement is also ten bytes long, so the answer has to come from which file it is and
  // not from its length.
  WriteFile(dir / "other", "9876543210");
  std::filesystem::rename(dir / "other", dir / "SAVE7.GAM");
  EXPECT_FALSE(file->StillAtItsName());

  auto removed = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  std::filesystem::remove(dir / "SAVE7.GAM");
  EXPECT_FALSE(removed->StillAtItsName());
  // Back under its name (a hard link made meanwhile), it is the same file.
  WriteFile(dir / "SAVE7.GAM", "0123456789");
  auto linked = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  // The second name keeps the file in existence after SAVE7.GAM is removed, so the very same file
  // can be put back under its old name.
  std::filesystem::create_hard_link(dir / "SAVE7.GAM", dir / "keep");
  std::filesystem::remove(dir / "SAVE7.GAM");
  EXPECT_FALSE(linked->StillAtItsName());
  std::filesystem::create_hard_link(dir / "keep", dir / "SAVE7.GAM");
  EXPECT_TRUE(linked->StillAtItsName());
}

TEST_F(SaveFileTest, ABackupIsAWholeCopyAsReadableAsTheFile) {
  std::filesystem::permissions(dir / "SAVE7.GAM", std::filesystem::perms(0640));
  const std::array<std::uint8_t, 2> ab = {'a', 'b'};
  // Written before the backup and without a Flush, so the copy must include changes made through
  // the open file.
  file->WriteAt(3, ab);
  file->Backup();
  EXPECT_EQ(ReadFile(dir / "SAVE7.BAK"), "012ab56789");
  EXPECT_EQ(std::filesystem::status(dir / "SAVE7.BAK").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(OnDisk(), "012ab56789");
  // A link in the backup's place is replaced, not written through.
  WriteFile(dir / "target", "untouched");
  // The backup's name now leads to "target". Copying into it through the link would overwrite that
  // file, so the link itself has to give way to a regular file.
  std::filesystem::remove(dir / "SAVE7.BAK");
  std::filesystem::create_symlink(dir / "target", dir / "SAVE7.BAK");
  file->Backup();
  EXPECT_EQ(ReadFile(dir / "target"), "untouched");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "SAVE7.BAK"));
  EXPECT_EQ(ReadFile(dir / "SAVE7.BAK"), "012ab56789");
}

struct MissingCase {
  const char* what;
  bool there_before;  // an empty file of the user's
};

class CloseAsMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(CloseAsMissing, RemovesOnlyAnEmptyFileTheOpenCreated) {
  TempDir dir;
  if (GetParam().there_before) WriteFile(dir / "SAVE7.GAM", "");
  auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  ASSERT_EQ(file->Length(), 0);
  // The result tells whether the file was removed: true for one the open created, false for an
  // empty one that was there before.
  EXPECT_EQ(file->CloseAsMissing(), !GetParam().there_before);
  EXPECT_EQ(std::filesystem::exists(dir / "SAVE7.GAM"), GetParam().there_before);
  EXPECT_THROW(file->Length(), Failure);  // closed either way
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseAsMissing,
                         ::testing::Values(MissingCase{"Created", false}, MissingCase{"ThereBefore", true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(CloseAsMissing, KeepsWhatAppearedUnderTheNameMeanwhile) {
  TempDir dir;
  {
    auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
    // The file was created by the open but is no longer empty, so it must be kept.
    WriteFile(dir / "SAVE7.GAM", "written meanwhile");  // into the created file
    file->CloseAsMissing();
    EXPECT_EQ(ReadFile(dir / "SAVE7.GAM"), "written meanwhile");
  }
  std::filesystem::remove(dir / "SAVE7.GAM");
  {
    auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
    WriteFile(dir / "other", "");
    // The file now under the name is empty too, but not the one the open created. Emptiness alone
    // must not be enough to remove it.
    std::filesystem::rename(dir / "other", dir / "SAVE7.GAM");  // another empty file
    file->CloseAsMissing();
    EXPECT_TRUE(std::filesystem::exists(dir / "SAVE7.GAM"));
  }
}

// A directory that may be entered but not listed (execute permission
// only): the file is opened by its exact names. Root lists any directory,
// so as root the look is made by a child process that gives up root.
struct UnlistedCase {
  const char* what;
  const char* present;   // "" for none
  const char* content;   // what the open must read; "" for a new, empty file
};

class UnlistedDirectory : public ::testing::TestWithParam<UnlistedCase> {};

TEST_P(UnlistedDirectory, OpensTheSaveFileByItsExactNames) {
  const UnlistedCase& c = GetParam();
  TempDir top;
  const auto game = top / "game";
  std::filesystem::create_directory(game);
  if (*c.present) WriteFile(game / c.present, c.content);
  // The child has to pass through `top` to reach `game`, so the restriction is put on the inner
  // directory alone.
  std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
  // The child of a root run does not own the directory and depends on the bits for others, hence
  // 0333. Without root the test itself is the owner and 0300 is enough.
  const bool as_root = ::geteuid() == 0;
  // The child is not the owner of this file either, and needs both read and write permission for
  // the open to succeed.
  if (*c.present) std::filesystem::permissions(game / c.present, std::filesystem::perms(0666));
  // Entered and written, never listed.
  std::filesystem::permissions(game, std::filesystem::perms(as_root ? 0333 : 0300));

  // 0: as expected; 1: wrong; kCannotTest: no such directory here.
  const int outcome = Unprivileged([&]() -> int {
    std::error_code error;
    // With an error code the constructor reports a refused listing instead of throwing; here the
    // refusal is what the test needs.
    std::filesystem::directory_iterator listing(game, error);
    if (!error) return kCannotTest;  // listing works after all
    try {
      auto file = MakeDirectoryFileLayer(game)->OpenSaveFile();
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->Length()));
      file->ReadAt(0, bytes);
      if (std::string(bytes.begin(), bytes.end()) != c.content) return 1;
      const bool created = file->CloseAsMissing();
      // CloseAsMissing must return true exactly when no file was present beforehand.
      if (created != (*c.present == '\0')) return 1;
      // Created and removed again: nothing is left.
      if (created && ::access((game / "SAVE7.GAM").c_str(), F_OK) == 0) return 1;
      return 0;
    } catch (const Failure&) {
      return 1;
    }
  });
  // Gives back the right to list the directory, which removing it afterwards needs.
  std::filesystem::permissions(game, std::filesystem::perms(0755));
  if (outcome == kCannotTest) GTEST_SKIP() << "no directory that cannot be listed can be made here";
  EXPECT_EQ(outcome, 0);
  if (*c.present) {
    EXPECT_EQ(ReadFile(game / c.present), c.content);
  }
}

// "None" covers the case where neither exact name exists, so an empty file is created and then
// removed again by CloseAsMissing.
INSTANTIATE_TEST_SUITE_P(Names, UnlistedDirectory,
                         ::testing::Values(UnlistedCase{"UpperCase", "SAVE7.GAM", "upper"},
                                           UnlistedCase{"LowerCase", "save7.gam", "lower"},
                                           UnlistedCase{"None", "", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ReadExactly, ATooShortFileIsNamedWithItsLength) {
  TempDir dir;
  WriteFile(dir / "SAVE7.GAM", std::string(30000, 'x'));
  auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  std::array<std::uint8_t, 1> count{};
  try {
    // The position lies far beyond the 30000 bytes. The message must give the file's real length,
    // not the position asked for.
    ReadExactly(*file, 58070, count);
    ADD_FAILURE() << "a read past the end came back whole";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), (dir / "SAVE7.GAM").string() + ": 30000 bytes, too short for a saved game");
  }
}

}  // namespace
}  // namespace qvs
