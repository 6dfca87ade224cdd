/*
 * Runs the directory file layer against real files in temporary folders. The first tests cover how
 * OpenSaveFile picks a name, creates the file or refuses; the next read, patch and close an opened
 * file and compare it with the bytes on disk. The CloseAsMissing tests check when an empty file
 * made by the open is taken away again, and the last one checks the error text for a file that is
 * too short.
 */
#include "savegame/file_layer.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "savegame_fixture.h"
#include "pc/host_stop.h"
#include "base/ends.h"

namespace qvs {
namespace {

using test::ReadAll;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

struct FindCase {
  const char* what;
  std::vector<std::string> present;  // each file holds its own name
  std::string opened;                // empty: a new, empty SAVE7.GAM
};

class FindSaveFile : public ::testing::TestWithParam<FindCase> {};

// Turns the description into a test name, since gtest accepts only letters, digits and underscores
// there: "upper case" becomes "upper_case". Two descriptions in one suite must not become equal
// this way.
std::string CaseName(const ::testing::TestParamInfo<FindCase>& info) {
  std::string name = info.param.what;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// True where "a" and "A" name the same file.
bool FileSystemIgnoresCase(const std::filesystem::path& dir) {
  // Probes the test's own folder, because case handling belongs to the file system and not just to
  // the platform.
  WriteFile(dir / "case-probe", "");
  const bool folded = std::filesystem::exists(dir / "CASE-PROBE");
  // The probe must go, or the entry count at the end of the test would be one too high.
  std::filesystem::remove(dir / "case-probe");
  return folded;
}

// An exact SAVE7.GAM wins over other spellings. Failing that, the smallest name in byte order is
// opened: Save7.gam comes before sAVE7.GAM because 'S' (83) is less than 's' (115).
TEST_P(FindSaveFile, OpensTheMatchingNameOrCreatesSave7Gam) {
  const FindCase& c = GetParam();
  TempDir dir;
  std::set<std::string> folded;
  for (const auto& name : c.present) {
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    folded.insert(lower);
  }
  // Fewer folded names than files means that some differ only in case, as when three spellings
  // fold to one. The probe runs only then.
  if (folded.size() < c.present.size() && FileSystemIgnoresCase(dir.path()))
    GTEST_SKIP() << "this file system cannot hold names that differ only in case side by side";
  for (const auto& name : c.present) WriteFile(dir / name, name);
  // The layer is a temporary that ends with this statement, so the file has to work without the
  // caller keeping the layer.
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
    // A newly created SAVE7.GAM is empty and so does not hold its own name; its length was checked
    // above.
    if (name != "SAVE7.GAM" || !c.opened.empty()) {
      EXPECT_EQ(ReadFile(entry.path()), name);
    }
  }
  // For the four similar names this expects 4 + 1 = 5 entries, which shows that the new file was
  // put beside them.
  EXPECT_EQ(entries, c.present.size() + (c.opened.empty() ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Names, FindSaveFile,
    ::testing::Values(
        FindCase{"upper case", {"SAVE7.GAM"}, "SAVE7.GAM"},
        FindCase{"lower case", {"save7.gam"}, "save7.gam"},
        FindCase{"mixed case", {"Save7.Gam"}, "Save7.Gam"},
        FindCase{"similar names do not count", {"save7.gam.bak", "save7.ga", "xsave7.gam", "save8.gam"}, ""},
        FindCase{"empty directory", {}, ""}),
    CaseName);

// Names that differ only in case, side by side: a file system that ignores
// case (Windows') cannot hold them, so there the lookup has nothing to choose.
INSTANTIATE_TEST_SUITE_P(
    NamesDifferingOnlyInCase, FindSaveFile,
    ::testing::Values(
        FindCase{"exact name wins", {"save7.gam", "SAVE7.GAM", "Save7.gam"}, "SAVE7.GAM"},
        FindCase{"smallest name otherwise", {"save7.gam", "sAVE7.GAM", "Save7.gam"}, "Save7.gam"}),
    CaseName);

TEST(DirectoryFileLayer, LooksOnlyInItsOwnDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  WriteFile(dir / "sub" / "SAVE7.GAM", "elsewhere");
  auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  EXPECT_EQ(file->Length(), 0);
  EXPECT_EQ(ReadFile(dir / "sub" / "SAVE7.GAM"), "elsewhere");
}

// A folder whose name matches is an error rather than a reason to create a file, and a missing
// directory is not created on the way.
TEST(DirectoryFileLayer, RefusesWhatIsNotARegularFile) {
  {
    TempDir dir;
    std::filesystem::create_directory(dir / "save7.gam");
    EXPECT_THROW(MakeDirectoryFileLayer(dir.path())->OpenSaveFile(), Failure);
  }
  {
    TempDir dir;
    EXPECT_THROW(MakeDirectoryFileLayer(dir / "missing")->OpenSaveFile(), Failure);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  }
}

// Opens a ten-byte file whose digits equal their offsets, so expected strings can be read off
// directly. The member file is declared after dir and is therefore destroyed first, while the
// folder still exists.
class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "SAVE7.GAM", "0123456789");
    file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  }
  std::string OnDisk() { return ReadFile(dir / "SAVE7.GAM"); }

  TempDir dir;
  std::unique_ptr<SaveFile> file;
};

TEST_F(SaveFileTest, OpeningKeepsTheBytesAndReadsAtAnyPosition) {
  EXPECT_EQ(file->Length(), 10);
  std::array<std::uint8_t, 3> three{};
  EXPECT_EQ(file->ReadAt(4, three), 3u);
  EXPECT_EQ(std::string(three.begin(), three.end()), "456");
}

// A plain read past the end is no error: 8 + 4 passes the ten bytes, so 2 come back, and from
// offset 10 on none do. ReadExactly turns such a short read into a Failure, while 6 + 4 = 10 just
// fits.
TEST_F(SaveFileTest, ReadsComeBackShortAtTheEnd) {
  std::array<std::uint8_t, 4> four{};
  EXPECT_EQ(file->ReadAt(8, four), 2u);
  EXPECT_EQ(file->ReadAt(10, four), 0u);
  EXPECT_EQ(file->ReadAt(1000, four), 0u);
  EXPECT_THROW(ReadExactly(*file, 8, four), Failure);
  EXPECT_NO_THROW(ReadExactly(*file, 6, four));
  EXPECT_THROW(file->ReadAt(-1, four), Failure);
}

TEST_F(SaveFileTest, WritesPatchInPlaceAndNeverExtend) {
  const std::array<std::uint8_t, 2> ab = {'a', 'b'};
  file->WriteAt(3, ab);
  file->WriteAt(8, ab);
  // No Flush comes before this, so written bytes must be visible to another reader at once.
  EXPECT_EQ(OnDisk(), "012ab567ab");

  // 9 + 2 = 11 is one byte too many. The write is refused as a whole: had its first byte gone
  // through, the file would end in "aa".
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
  EXPECT_THROW(file->Close(), Failure);
  EXPECT_EQ(OnDisk(), "0123456789");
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
  // The length is 0 in both cases, so the result must rest on whether the open created the file.
  EXPECT_EQ(file->CloseAsMissing(), !GetParam().there_before);
  EXPECT_EQ(std::filesystem::exists(dir / "SAVE7.GAM"), GetParam().there_before);
  EXPECT_THROW(file->Length(), Failure);  // closed either way
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseAsMissing,
                         ::testing::Values(MissingCase{"Created", false}, MissingCase{"ThereBefore", true}),
                         [](const auto& info) { return std::string(info.param.what); });

// Being created by the open is not enough for removal. In the first half the created file has
// gained content; in the second, a different empty file has taken its name, so emptiness alone
// cannot decide either.
TEST(CloseAsMissing, KeepsWhatAppearedUnderTheNameMeanwhile) {
  TempDir dir;
  {
    auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
    WriteFile(dir / "SAVE7.GAM", "written meanwhile");  // into the created file
    file->CloseAsMissing();
    EXPECT_EQ(ReadFile(dir / "SAVE7.GAM"), "written meanwhile");
  }
  // Clears the name so that the next open creates the file again.
  std::filesystem::remove(dir / "SAVE7.GAM");
  {
    auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
    WriteFile(dir / "other", "");
    std::error_code refused;
    std::filesystem::rename(dir / "other", dir / "SAVE7.GAM", refused);  // another empty file
    if (refused) GTEST_SKIP() << "this system refuses to move a file onto the name of an open one";
    file->CloseAsMissing();
    EXPECT_TRUE(std::filesystem::exists(dir / "SAVE7.GAM"));
  }
}

TEST(ReadExactly, ATooShortFileIsNamedWithItsLength) {
  TempDir dir;
  WriteFile(dir / "SAVE7.GAM", std::string(30000, 'x'));
  auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  std::array<std::uint8_t, 1> count{};
  // EXPECT_THROW would not look at the message, so the exception is caught by hand and the line
  // after the read reports a missing throw.
  try {
    ReadExactly(*file, 58070, count);
    ADD_FAILURE() << "a read past the end came back whole";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), (dir / "SAVE7.GAM").string() + ": 30000 bytes, too short for a saved game");
  }
}

}  // namespace
}  // namespace qvs
