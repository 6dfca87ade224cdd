/*
 * Checks how the save file is found in a folder and how the opened file reads, writes and closes,
 * all against real files in temporary directories. The lookup tests fill each file with its own
 * name, so the content read back tells which one was opened and whether any was altered. The
 * SaveFileTest cases work on a ten-byte file of digits, where each byte shows its own position. A
 * lookup without a match gives null, while misuse and short exact reads throw Failure.
 */
#include "savegame/file_layer.h"

#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/host_stop.h"
#include "base/ends.h"

#include "file_test_support.h"
#include "savegame_fixture.h"

namespace qvs::test {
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

// GoogleTest takes only letters, digits and underscores in a parameter name, so "upper case"
// becomes "upper_case". Two cases of one suite must not end up with the same name.
std::string CaseName(const ::testing::TestParamInfo<FindCase>& info) {
  std::string name = info.param.what;
  // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// True where "a" and "A" name the same file.
bool FileSystemIgnoresCase(const std::filesystem::path& dir) {
  WriteFile(dir / "case-probe", "");
  const bool folded = std::filesystem::exists(dir / "CASE-PROBE");
  // The probe must go before the test proper: an extra, empty file would break both the entry
  // count and the check that each file holds its name.
  std::filesystem::remove(dir / "case-probe");
  return folded;
}

TEST_P(FindSaveFile, OpensTheMatchingNameOrFindsNone) {
  const FindCase& c = GetParam();
  TempDir dir;
  // Lower-cased names collapse in the set, so fewer of them than `present` means that some differ
  // only in case. Three spellings of save7.gam fold to one, for example, and only then is the file
  // system probed.
  std::set<std::string> folded;
  for (const auto& name : c.present) {
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    folded.insert(lower);
  }
  if (folded.size() < c.present.size() && FileSystemIgnoresCase(dir.path()))
    GTEST_SKIP() << "this file system cannot hold names that differ only in case side by side";
  for (const auto& name : c.present) WriteFile(dir / name, name);
  // The layer itself is not kept, so the file has to go on working without it.
  auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();

  // An empty `opened` stands for no match, for which the lookup returns null.
  if (c.opened.empty()) {
    EXPECT_EQ(file, nullptr);
  } else {
    // Fatal on failure, since the next line dereferences the pointer.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(*file), c.opened);
  }
  // Nothing is added; nothing is emptied.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++entries;
    EXPECT_EQ(ReadFile(entry.path()), entry.path().filename().string());
  }
  // The loop above finds altered files; the count finds one that was added or removed.
  EXPECT_EQ(entries, c.present.size());
}

// The near misses are a longer name, a shorter one, one with a letter in front and one with
// another digit, so the whole name has to match.
INSTANTIATE_TEST_SUITE_P(Names, FindSaveFile,
                         ::testing::Values(FindCase{"upper case", {"SAVE7.GAM"}, "SAVE7.GAM"},
                                           FindCase{"lower case", {"save7.gam"}, "save7.gam"},
                                           FindCase{"mixed case", {"Save7.Gam"}, "Save7.Gam"},
                                           FindCase{"similar names do not count",
                                                    {"save7.gam.bak", "save7.ga", "xsave7.gam",
                                                     "save8.gam"},
                                                    ""},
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

// `qvsedit DIR/NAME` must edit the file named, not another case of it.
TEST(SaveFileOpenedInstead, NamesTheOtherCaseOfTheNameThatWouldBeOpenedFirst) {
  struct Case {
    std::vector<std::string> present;
    std::string named;
    std::string instead;  // "" when the named file is the one opened
  };
  // Capitals sort before small letters, so with Save7.gam and save7.gam present the first is
  // opened, and naming the second must report it. Naming Save7.gam itself reports nothing.
  const Case cases[] = {
      {{"SAVE7.GAM"}, "SAVE7.GAM", ""},
      {{"save7.gam"}, "save7.gam", ""},
      {{"SAVE7.GAM", "save7.gam"}, "save7.gam", "SAVE7.GAM"},
      {{"Save7.gam", "save7.gam"}, "save7.gam", "Save7.gam"},
      {{"Save7.gam", "save7.gam"}, "Save7.gam", ""},
      {{}, "save7.gam", ""},  // none there: the missing-file end says so
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    TempDir dir;
    for (const auto& name : c.present) WriteFile(dir / name, name);
    // Where case is ignored, the second name lands in the first file, which leaves fewer entries
    // than names.
    if (test::EntryNames(dir.path()).size() < c.present.size())
      GTEST_SKIP() << "this file system ignores case";
    const std::filesystem::path instead = SaveFileOpenedInstead(dir / c.named);
    EXPECT_EQ(instead, c.instead.empty() ? std::filesystem::path() : dir / c.instead);
  }
}

TEST(DirectoryFileLayer, LooksOnlyInItsOwnDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  WriteFile(dir / "sub" / "SAVE7.GAM", "elsewhere");
  EXPECT_EQ(MakeDirectoryFileLayer(dir.path())->OpenSaveFile(), nullptr);
  EXPECT_EQ(ReadFile(dir / "sub" / "SAVE7.GAM"), "elsewhere");
}

TEST(DirectoryFileLayer, RefusesWhatIsNotARegularFile) {
  {
    // A directory under a matching name is an error, not a missing file: returning null here would
    // report that no save file exists.
    TempDir dir;
    std::filesystem::create_directory(dir / "save7.gam");
    EXPECT_THROW(MakeDirectoryFileLayer(dir.path())->OpenSaveFile(), Failure);
  }
  {
    TempDir dir;
    // A folder that does not exist counts as one without a save file, and looking must not create
    // it.
    EXPECT_EQ(MakeDirectoryFileLayer(dir / "missing")->OpenSaveFile(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  }
}

using test::SaveFileTest;

TEST_F(SaveFileTest, OpeningKeepsTheBytesAndReadsAtAnyPosition) {
  EXPECT_EQ(file->Length(), 10);
  std::array<std::uint8_t, 3> three{};
  EXPECT_EQ(file->ReadAt(4, three), 3u);
  EXPECT_EQ(std::string(three.begin(), three.end()), "456");
}

// ReadAt returns the number of bytes it got: four asked for at 8 of 10 give two, and none remain
// at or past the end. ReadExactly turns a short read into a Failure, so 6 is the last position
// where four bytes fit. A negative position throws in either case.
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
  EXPECT_EQ(OnDisk(), "012ab567ab");

  // Two bytes at 9 would end at 11 in a ten-byte file. The write is refused whole: storing just
  // the part that fits would turn the final "ab" into "aa".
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
  // Closing is no exception, so a second Close throws too.
  EXPECT_THROW(file->Close(), Failure);
  EXPECT_EQ(OnDisk(), "0123456789");
}

// Nothing is created where there is no save file, whoever may write the
// folder: the missing-file end leaves the folder as it was.
TEST(DirectoryFileLayer, FindsNoFileWhereThereIsNoneAndCreatesNothing) {
  struct Case {
    const char* what;
    std::filesystem::perms folder;
  };
  const Case cases[] = {{"writable folder", std::filesystem::perms(0755)},
                        {"read-only folder", std::filesystem::perms(0555)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The backup must not be mistaken for a save file, and it is the one entry expected at the
    // end.
    WriteFile(dir / "SAVE7.BAK", "an old backup");
    std::filesystem::permissions(dir.path(), c.folder);
    auto files = MakeDirectoryFileLayer(dir.path());
    EXPECT_EQ(files->OpenSaveFile(), nullptr);
    EXPECT_EQ(files->MissingName(), (dir / "SAVE7.GAM").string());
    // Write permission comes back before the folder is cleaned up, since entries cannot be removed
    // from a read-only one.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

// No "./" in front of the name.
TEST(DirectoryFileLayer, TheCurrentFolderNamesTheMissingFileBare) {
  EXPECT_EQ(MakeDirectoryFileLayer(".")->MissingName(), "SAVE7.GAM");
}

TEST(ReadExactly, ATooShortFileIsNamedWithItsLength) {
  TempDir dir;
  WriteFile(dir / "SAVE7.GAM", std::string(30000, 'x'));
  auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  std::array<std::uint8_t, 1> count{};
  // Caught by hand because the text matters as well as the type: it gives the file's length,
  // 30000, not the position that was asked for.
  try {
    ReadExactly(*file, 58070, count);
    ADD_FAILURE() << "a read past the end came back whole";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              (dir / "SAVE7.GAM").string() + ": 30000 bytes, too short for a saved game");
  }
}

TEST(TooShortText, CountsOneByteInTheSingular) {
  EXPECT_EQ(TooShortText(1), "1 byte, too short for a saved game");
  EXPECT_EQ(TooShortText(0), "0 bytes, too short for a saved game");
  EXPECT_EQ(TooShortText(58070), "58070 bytes, too short for a saved game");
}

}  // namespace
}  // namespace qvs::test
