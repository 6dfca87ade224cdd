// What the save file's layer meets only on POSIX systems: FIFOs, symbolic
// and hard links, permission bits, names replaced or removed under an open
// file, directories that can be entered but not listed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "savegame/file_layer.h"
#include "savegame_fixture.h"
#include "base/ends.h"

namespace qvs {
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
      return std::string(failure.what()) == (dir / "SAVE7.GAM").string() + ": Permission denied" ? 0 : 1;
    }
  });
  if (outcome == kCannotTest) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(ReadFile(dir / "SAVE7.GAM"), "locked");
}

class PosixSaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "SAVE7.GAM", "0123456789");
    file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  }
  std::string OnDisk() { return ReadFile(dir / "SAVE7.GAM"); }

  TempDir dir;
  std::unique_ptr<SaveFile> file;
};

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
  file->Backup();
  EXPECT_EQ(ReadFile(dir / "SAVE7.BAK"), "012ab56789");
  EXPECT_EQ(std::filesystem::status(dir / "SAVE7.BAK").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(OnDisk(), "012ab56789");
  // A link in the backup's place is replaced, not written through.
  WriteFile(dir / "target", "untouched");
  std::filesystem::remove(dir / "SAVE7.BAK");
  std::filesystem::create_symlink(dir / "target", dir / "SAVE7.BAK");
  file->Backup();
  EXPECT_EQ(ReadFile(dir / "target"), "untouched");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "SAVE7.BAK"));
  EXPECT_EQ(ReadFile(dir / "SAVE7.BAK"), "012ab56789");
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
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->Length()));
      file->ReadAt(0, bytes);
      if (std::string(bytes.begin(), bytes.end()) != c.content) return 1;
      const bool created = file->CloseAsMissing();
      if (created != (*c.present == '\0')) return 1;
      // Created and removed again: nothing is left.
      if (created && ::access((game / "SAVE7.GAM").c_str(), F_OK) == 0) return 1;
      return 0;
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
}  // namespace qvs
