// What the save file's layer meets only on POSIX systems: FIFOs, symbolic
// links, permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_test_support.h"
#include "savegame/file_layer.h"
#include "savegame_fixture.h"
#include "screen/ends.h"

namespace qvs {
namespace {

using testing::ReadAll;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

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

TEST(PosixFileLayer, RefusesAFileItMayNotWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TempDir dir;
  WriteFile(dir / "SAVE7.GAM", "locked");
  std::filesystem::permissions(dir / "SAVE7.GAM", std::filesystem::perms::owner_read);
  EXPECT_THROW(MakeDirectoryFileLayer(dir.path())->OpenSaveFile(), Failure);
  EXPECT_EQ(ReadFile(dir / "SAVE7.GAM"), "locked");
}

}  // namespace
}  // namespace qvs
