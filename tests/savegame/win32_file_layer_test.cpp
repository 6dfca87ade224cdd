// What the save file's layer meets only on Windows: folders named outside
// any ANSI code page, the read-only attribute, and other programs holding
// the file with their own sharing modes.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/file_layer.h"
#include "savegame/guarded_write.h"
#include "base/ends.h"

#include "file_test_support.h"
#include "savegame_fixture.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

using test::ReadAll;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// German, Japanese and Greek: no single ANSI code page spells all three.
const char8_t kFolderName[] = u8"Spielstände ゲーム Ω";

std::string Utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

class Win32FileLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(std::filesystem::create_directory(folder)); }
  TempDir dir;
  const std::filesystem::path folder = dir.path() / std::filesystem::path(kFolderName);
};

TEST_F(Win32FileLayerTest, PatchesASaveFileInAFolderOfAnyName) {
  WriteFile(folder / "save7.gam", "0123456789");
  auto file = MakeDirectoryFileLayer(folder)->OpenSaveFile();
  EXPECT_EQ(file->Length(), 10);
  const std::array<std::uint8_t, 3> abc = {'a', 'b', 'c'};
  file->WriteAt(6, abc);
  std::array<std::uint8_t, 4> four{};
  EXPECT_EQ(file->ReadAt(5, four), 4u);
  EXPECT_EQ(std::string(four.begin(), four.end()), "5abc");
  EXPECT_THROW(file->WriteAt(8, abc), Failure);  // would extend it
  file->Flush();
  file->Close();
  EXPECT_EQ(ReadFile(folder / "save7.gam"), "012345abc9");
}

TEST_F(Win32FileLayerTest, FindsNoSaveFileAndCreatesNoneInAFolderOfAnyName) {
  EXPECT_EQ(MakeDirectoryFileLayer(folder)->OpenSaveFile(), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Refused by the system, or, where it would let us write (Wine run as
// root), by the layer: a read-only file is protected on purpose.
TEST_F(Win32FileLayerTest, RefusesAReadOnlyFile) {
  WriteFile(folder / "SAVE7.GAM", "locked");
  const std::wstring path = (folder / "SAVE7.GAM").native();
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(MakeDirectoryFileLayer(folder)->OpenSaveFile(), Failure);
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile(folder / "SAVE7.GAM"), "locked");
}

TEST_F(Win32FileLayerTest, RefusesAFileAnotherProgramHoldsForItself) {
  WriteFile(folder / "SAVE7.GAM", "in use");
  const std::wstring path = (folder / "SAVE7.GAM").native();
  const HANDLE game = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(game, INVALID_HANDLE_VALUE);
  try {
    MakeDirectoryFileLayer(folder)->OpenSaveFile();
    ADD_FAILURE() << "a save file held by another program was opened";
  } catch (const Failure& failure) {
    // The reason names the file, its folder's name in UTF-8.
    EXPECT_NE(std::string(failure.what()).find(Utf8(kFolderName)), std::string::npos)
        << failure.what();
  }
  CloseHandle(game);
  EXPECT_EQ(ReadAll(*MakeDirectoryFileLayer(folder)->OpenSaveFile()), "in use");
}

TEST_F(Win32FileLayerTest, OthersMayReadAndWriteTheFileWhileItIsOpen) {
  WriteFile(folder / "SAVE7.GAM", "shared");
  auto file = MakeDirectoryFileLayer(folder)->OpenSaveFile();
  EXPECT_EQ(ReadFile(folder / "SAVE7.GAM"), "shared");  // e.g. a backup made meanwhile
  const HANDLE other = CreateFileW((folder / "SAVE7.GAM").c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(other, INVALID_HANDLE_VALUE) << "as a POSIX open, ours locks nobody out";
  if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
}

// The save file in a folder of that name.
class Win32SaveFileTest : public test::SaveFileTest {
 protected:
  std::filesystem::path Folder() const override {
    return dir.path() / std::filesystem::path(kFolderName);
  }
};

// Windows lets an open file be renamed (we share it for that), but not be
// replaced: the name check goes by which file the name leads to.
TEST_F(Win32SaveFileTest, TheNameLeadsToTheFileUntilItIsMovedAway) {
  EXPECT_TRUE(file->StillAtItsName());
  const std::array<std::uint8_t, 1> x = {'x'};
  file->WriteAt(0, x);  // changed in place: still the same file
  EXPECT_TRUE(file->StillAtItsName());

  const std::wstring name = (folder / "SAVE7.GAM").native();
  const std::wstring aside = (folder / "aside").native();
  ASSERT_TRUE(MoveFileW(name.c_str(), aside.c_str()));
  EXPECT_FALSE(file->StillAtItsName());  // nothing at the name
  WriteFile(folder / "SAVE7.GAM", "another");
  EXPECT_FALSE(file->StillAtItsName());  // another file at the name
  ASSERT_TRUE(DeleteFileW(name.c_str()));
  ASSERT_TRUE(MoveFileW(aside.c_str(), name.c_str()));
  EXPECT_TRUE(file->StillAtItsName());  // back under its name
  EXPECT_EQ(ReadAll(*file), "x123456789");
}

std::vector<std::wstring> Names(const std::filesystem::path& dir) {
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().native());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Win32SaveFileTest, ABackupReplacesAnOlderOneWholeAndLeavesNothingElse) {
  WriteFile(folder / "save7.bak", "older backup");
  const std::array<std::uint8_t, 2> ab = {'a', 'b'};
  file->WriteAt(3, ab);
  file->Backup(TakeSnapshot(*file).bytes);
  EXPECT_EQ(ReadFile(folder / "save7.bak"), "012ab56789");
  EXPECT_EQ(Names(folder), (std::vector<std::wstring>{L"SAVE7.GAM", L"save7.bak"}));
}

// An older backup another program holds open (without letting it be
// removed) cannot be replaced: the save stops there, and neither the older
// backup nor a half-made copy is lost or left.
TEST_F(Win32SaveFileTest, ABackupThatCannotReplaceTheOlderOneKeepsIt) {
  WriteFile(folder / "SAVE7.BAK", "older backup");
  const HANDLE viewer = CreateFileW((folder / "SAVE7.BAK").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
  try {
    file->Backup(TakeSnapshot(*file).bytes);
    ADD_FAILURE() << "an older backup held open was replaced";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("SAVE7.BAK"), std::string::npos) << failure.what();
  }
  CloseHandle(viewer);
  EXPECT_EQ(ReadFile(folder / "SAVE7.BAK"), "older backup");
  EXPECT_EQ(Names(folder), (std::vector<std::wstring>{L"SAVE7.BAK", L"SAVE7.GAM"}));
}

// The fault-injection seam over the Win32 layer: a write cut short leaves
// its first bytes in the file and nothing past them, the length as it was.
TEST_F(Win32FileLayerTest, AShortWriteThroughTheFaultSeamKeepsTheLength) {
  WriteFile(folder / "SAVE7.GAM", "..........");
  auto real = MakeDirectoryFileLayer(folder);
  test::TestFileLayer faulty(*real);
  faulty.ShortWriteAt(2, 3);  // the open, then the write
  auto file = faulty.OpenSaveFile();
  const std::array<std::uint8_t, 6> data = {'a', 'b', 'c', 'd', 'e', 'f'};
  EXPECT_THROW(file->WriteAt(2, data), Failure);
  file->Close();
  EXPECT_EQ(ReadFile(folder / "SAVE7.GAM"), "..abc.....");
  EXPECT_EQ(faulty.FailedAt(), 2);
}

}  // namespace
}  // namespace qvs::test
