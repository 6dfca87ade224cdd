// What the save file's layer meets only on POSIX systems: FIFOs, symbolic
// and hard links, permission bits, names replaced or removed under an open
// file, directories that can be entered but not listed.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/file_layer.h"
#include "savegame/guarded_write.h"
#include "hosts/script/script_host.h"
#include "base/ends.h"

#include "file_test_support.h"
#include "savegame_fixture.h"

namespace qvs::test {
namespace {

using test::ReadAll;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(PosixFileLayer, RefusesAFifo) {
  TempDir dir;  // a FIFO opens without blocking for read-write; it must not be used
  ASSERT_EQ(::mkfifo((dir / "SAVE7.GAM").c_str(), 0666), 0);
  EXPECT_THROW(MakeDirectoryFileLayer(dir.path())->OpenSaveFile(), Failure);
}

TEST(PosixFileLayer, FollowsALinkToARegularFile) {
  TempDir dir;
  WriteFile(dir / "real", "linked");
  std::filesystem::create_symlink(dir / "real", dir / "SAVE7.GAM");
  EXPECT_EQ(ReadAll(*MakeDirectoryFileLayer(dir.path())->OpenSaveFile()), "linked");
}

// Runs `look` without root's rights, which would open or list anything: as
// root in a child process that gives them up. Returns what `look` returns,
// or kCannotTest.
constexpr int kCannotTest = 2;
int Unprivileged(const std::function<int()>& look) {
  if (::geteuid() != 0) return look();
  const pid_t child = ::fork();
  if (child < 0) return kCannotTest;
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(kCannotTest);
    ::_exit(look());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
}

TEST(PosixFileLayer, RefusesAFileItMayNotWrite) {
  TempDir dir;
  WriteFile(dir / "SAVE7.GAM", "locked");
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  std::filesystem::permissions(dir / "SAVE7.GAM", std::filesystem::perms(0444));
  // 0 when refused with the file and the cause named.
  const int outcome = Unprivileged([&] {
    try {
      MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
      return 1;
    } catch (const Failure& failure) {
      return std::string(failure.what()) == (dir / "SAVE7.GAM").string() + ": Permission denied"
                 ? 0
                 : 1;
    }
  });
  if (outcome == kCannotTest) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(ReadFile(dir / "SAVE7.GAM"), "locked");
}

// Write permission for nobody is a choice the player made: root, who may
// write anything, is refused it as well.
TEST(PosixFileLayer, RefusesAFileNobodyMayWriteEvenAsRoot) {
  TempDir dir;
  WriteFile(dir / "SAVE7.GAM", "locked");
  std::filesystem::permissions(dir / "SAVE7.GAM", std::filesystem::perms(0444));
  try {
    MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
    ADD_FAILURE() << "a file nobody may write was opened for writing";
  } catch (const Failure& failure) {
    const std::string why = std::string(failure.what());
    const std::string name = (dir / "SAVE7.GAM").string();
    if (::geteuid() == 0) {
      EXPECT_EQ(why, name + ": write-protected (no one may write it); not opened");
    } else {
      EXPECT_EQ(why, name + ": Permission denied");
    }
  }
  EXPECT_EQ(ReadFile(dir / "SAVE7.GAM"), "locked");
}

// Root saving a player's file: the backup and the journal are the
// player's too, with the file's mode, so the player can copy the backup
// back and no one else reads the journal.
TEST(PosixFileLayer, TheBackupAndTheJournalGetTheSaveFilesOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  struct Case {
    uid_t uid;
    gid_t gid;
    mode_t mode;
  };
  for (const Case& c : {Case{65534, 65534, 0600}, Case{1234, 4321, 0640}, Case{0, 0, 0644}}) {
    SCOPED_TRACE(std::to_string(c.uid) + " mode " + std::to_string(c.mode));
    TempDir dir;
    WriteFile(dir / "SAVE7.GAM", "the player's");
    ASSERT_EQ(::chown((dir / "SAVE7.GAM").c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(::chmod((dir / "SAVE7.GAM").c_str(), c.mode), 0);
    auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
    file->Backup(TakeSnapshot(*file).bytes);
    const std::array<std::uint8_t, 3> journal = {'j', 'n', 'l'};
    ASSERT_EQ(file->ClaimJournal(), JournalLook::None);
    file->FillJournal(journal);
    // The journal holds the file's bytes too.
    for (const char* copy : {"SAVE7.BAK", "SAVE7.JNL"}) {
      struct stat st {};
      ASSERT_EQ(::stat((dir / copy).c_str(), &st), 0) << copy;
      EXPECT_EQ(st.st_uid, c.uid) << copy;
      EXPECT_EQ(st.st_gid, c.gid) << copy;
      EXPECT_EQ(st.st_mode & 07777, c.mode) << copy;
    }
    EXPECT_EQ(ReadFile(dir / "SAVE7.BAK"), "the player's");
    EXPECT_EQ(ReadFile(dir / "SAVE7.JNL"), "jnl");
  }
}

// A crash during an earlier backup left its temporary copy; the next
// backup clears such copies away, but not one that may still be written.
TEST(PosixFileLayer, ABackupRemovesOldTemporaryCopiesAndNothingElse) {
  TempDir dir;
  WriteFile(dir / "SAVE7.GAM", "now");
  for (const char* name : {"SAVE7.BAK.a1B2c3", "SAVE7.BAK.zzzzzz", "SAVE7.BAK.fresh1",
                           "SAVE7.BAK.long123", "SAVE7.BAK.txt", "OTHER.BAK.a1B2c3"})
    WriteFile(dir / name, "old");
  std::filesystem::create_directory(dir / "SAVE7.BAK.dir123");
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"SAVE7.BAK.a1B2c3", "SAVE7.BAK.zzzzzz", "SAVE7.BAK.long123",
                           "SAVE7.BAK.txt", "OTHER.BAK.a1B2c3", "SAVE7.BAK.dir123"})
    std::filesystem::last_write_time(dir / name, old);
  {
    auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
    file->Backup(TakeSnapshot(*file).bytes);
  }
  EXPECT_EQ(test::EntryNames(dir.path()),
            (std::vector<std::string>{"OTHER.BAK.a1B2c3", "SAVE7.BAK", "SAVE7.BAK.dir123",
                                      "SAVE7.BAK.fresh1", "SAVE7.BAK.long123", "SAVE7.BAK.txt",
                                      "SAVE7.GAM"}));
}

class PosixSaveFileTest : public test::SaveFileTest {};

TEST_F(PosixSaveFileTest, TheNameLeadsToTheFileUntilItIsReplacedOrRemoved) {
  EXPECT_TRUE(file->StillAtItsName());
  const std::array<std::uint8_t, 1> x = {'x'};
  file->WriteAt(0, x);  // changed in place: still the same file
  EXPECT_TRUE(file->StillAtItsName());

  WriteFile(dir / "other", "9876543210");
  std::filesystem::rename(dir / "other", dir / "SAVE7.GAM");
  EXPECT_FALSE(file->StillAtItsName());

  auto removed = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  std::filesystem::remove(dir / "SAVE7.GAM");
  EXPECT_FALSE(removed->StillAtItsName());
  // Back under its name (a hard link made meanwhile), it is the same file.
  WriteFile(dir / "SAVE7.GAM", "0123456789");
  auto linked = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  std::filesystem::create_hard_link(dir / "SAVE7.GAM", dir / "keep");
  std::filesystem::remove(dir / "SAVE7.GAM");
  EXPECT_FALSE(linked->StillAtItsName());
  std::filesystem::create_hard_link(dir / "keep", dir / "SAVE7.GAM");
  EXPECT_TRUE(linked->StillAtItsName());
}

TEST_F(PosixSaveFileTest, ABackupIsAWholeCopyAsReadableAsTheFile) {
  std::filesystem::permissions(dir / "SAVE7.GAM", std::filesystem::perms(0640));
  const std::array<std::uint8_t, 2> ab = {'a', 'b'};
  file->WriteAt(3, ab);
  file->Backup(TakeSnapshot(*file).bytes);
  EXPECT_EQ(ReadFile(dir / "SAVE7.BAK"), "012ab56789");
  EXPECT_EQ(std::filesystem::status(dir / "SAVE7.BAK").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(OnDisk(), "012ab56789");
  // A link in the backup's place is replaced, not written through.
  WriteFile(dir / "target", "untouched");
  std::filesystem::remove(dir / "SAVE7.BAK");
  std::filesystem::create_symlink(dir / "target", dir / "SAVE7.BAK");
  file->Backup(TakeSnapshot(*file).bytes);
  EXPECT_EQ(ReadFile(dir / "target"), "untouched");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "SAVE7.BAK"));
  EXPECT_EQ(ReadFile(dir / "SAVE7.BAK"), "012ab56789");
}

// A save file's name that leads nowhere is no missing file: the player
// is told what is wrong with it.
TEST(PosixDirectoryFileLayer, ADanglingLinkIsAMissingFileThatSaysWhy) {
  TempDir dir;
  std::filesystem::create_symlink(dir / "gone", dir / "SAVE7.GAM");
  std::unique_ptr<FileLayer> files = MakeDirectoryFileLayer(dir.path());
  EXPECT_EQ(files->OpenSaveFile(), nullptr);
  EXPECT_EQ(files->MissingReason(),
            (dir / "SAVE7.GAM").string() + ": a symbolic link to a file that does not exist");
  std::filesystem::remove(dir / "SAVE7.GAM");
  EXPECT_EQ(files->OpenSaveFile(), nullptr);
  EXPECT_EQ(files->MissingReason(), (dir / "SAVE7.GAM").string() + ": No such file or directory")
      << "the reason is the last lookup's";
}

// In every program that opens the save file: the session and the reserve.
TEST(DanglingLinkTest, EndsAsAMissingFileWithTheReasonOnStandardError) {
  for (const char* key : {"2", "3"}) {
    SCOPED_TRACE(std::string("menu key ") + key);
    TempDir dir;
    std::filesystem::create_symlink(dir / "elsewhere" / "SAVE7.GAM", dir / "SAVE7.GAM");
    RunOptions options;
    options.dir = dir.path();
    const RunResult result = RunScript(std::string("key ") + key + "\n", options);
    EXPECT_EQ(result.end, RunEnd::MissingFile);
    EXPECT_EQ(result.error, "qvsedit-run: " + (dir / "SAVE7.GAM").string() +
                                ": a symbolic link to a file that does not exist");
    EXPECT_EQ(result.text.RowText(1).substr(0, 30), "Unable to find SAVE7.GAM file.");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "SAVE7.GAM"));
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere")) << "nothing made where it points";
  }
}

// A directory that may be entered but not listed (execute permission
// only): the file is opened by its exact names. Root lists any directory,
// so as root the look is made by a child process that gives up root.
struct UnlistedCase {
  const char* what;
  const char* present;  // "" for none
  const char* content;  // what the open must read
};

class UnlistedDirectory : public ::testing::TestWithParam<UnlistedCase> {};

TEST_P(UnlistedDirectory, OpensTheSaveFileByItsExactNames) {
  const UnlistedCase& c = GetParam();
  TempDir top;
  const auto game = top / "game";
  std::filesystem::create_directory(game);
  if (*c.present) WriteFile(game / c.present, c.content);
  std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
  const bool as_root = ::geteuid() == 0;
  if (*c.present) std::filesystem::permissions(game / c.present, std::filesystem::perms(0666));
  // Entered and written, never listed.
  std::filesystem::permissions(game, std::filesystem::perms(as_root ? 0333 : 0300));

  // 0: as expected; 1: wrong; kCannotTest: no such directory here.
  const int outcome = Unprivileged([&]() -> int {
    std::error_code error;
    std::filesystem::directory_iterator listing(game, error);
    if (!error) return kCannotTest;  // listing works after all
    try {
      auto file = MakeDirectoryFileLayer(game)->OpenSaveFile();
      // None there: none found, and none made.
      if (!file)
        return (*c.present == '\0' && ::access((game / "SAVE7.GAM").c_str(), F_OK) != 0) ? 0 : 1;
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->Length()));
      file->ReadAt(0, bytes);
      return std::string(bytes.begin(), bytes.end()) == c.content ? 0 : 1;
    } catch (const Failure&) {
      return 1;
    }
  });
  std::filesystem::permissions(game, std::filesystem::perms(0755));
  if (outcome == kCannotTest) GTEST_SKIP() << "no directory that cannot be listed can be made here";
  EXPECT_EQ(outcome, 0);
  if (*c.present) {
    EXPECT_EQ(ReadFile(game / c.present), c.content);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, UnlistedDirectory,
                         ::testing::Values(UnlistedCase{"UpperCase", "SAVE7.GAM", "upper"},
                                           UnlistedCase{"LowerCase", "save7.gam", "lower"},
                                           UnlistedCase{"None", "", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace qvs::test
