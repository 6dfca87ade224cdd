/*
 * Loads save files through OpenEditingSession and checks what reaches the session, the empire
 * names and the screen. Each test builds a SaveImage, writes it with the fixture's Write and opens
 * the session on it; the logging file layer records each file operation with its place and length.
 * That log lets the tests pin down the order of the reads and show that loading writes nothing.
 * One test calls LoadGalaxy directly, for star records that are cut short.
 */
#include <string>

#include <gtest/gtest.h>

#include "editor/editing_session.h"
#include "savegame/galaxy_io.h"
#include "savegame/save_image.h"
#include "hosts/common/screen_rows.h"

#include "savegame_fixture.h"
#include "support/golden.h"
#include "support/system.h"

namespace qvs::test {
namespace {

using namespace std::string_literals;
using test::FileOp;
using test::FileOperation;

class LoadGalaxyTest : public test::LoggedSessionTest {
 protected:
  void SetUp() override {
    // Values the session must overwrite, so a step that is skipped shows.
    for (auto& name : names.EmpireNames) name = "unset";
    session.map = MapScale{-1, -1, -1, -1, 0, 0};
    // The changed marks are not stored in the file, so the load has to clear them itself.
    session.galaxy.StarTable[FieldNumber(StarField::StarChanged)].fill(1);
  }
  // Remembers the bytes and the name, so it has to run before ExpectFileUnchanged.
  void Write(const SaveImage& image, const char* name = "SAVE7.GAM") {
    image.WriteTo(dir.path(), name);
    written_ = image.bytes();
    written_name_ = name;
  }
  // The log is checked besides the bytes, because a write that puts back the same values would not
  // show on disk.
  void ExpectFileUnchanged() {
    EXPECT_EQ(SaveImage::FromFile(dir / written_name_).bytes(), written_);
    EXPECT_TRUE(files.Ops(FileOperation::Write).empty());
  }

  std::vector<std::uint8_t> written_;
  std::string written_name_;
};

struct NameCase {
  std::string field;     // the bytes put at the start of the name field
  std::string expected;  // the name as loaded
};

// A star name fills up to 11 bytes and keeps its first zero byte as part of the loaded string:
// "Ab", zero, "xyz" loads as three characters, the zero included. Without a zero, all 11 bytes are
// the name.
TEST_F(LoadGalaxyTest, StarNamesEndAfterTheirFirstZeroByte) {
  // The s suffix keeps the zero bytes inside a literal; a plain one would be cut at the first.
  const NameCase cases[] = {
      {"Sol" + std::string(8, '\0'), "Sol\0"s},
      {"Abcdefghijk", "Abcdefghijk"},  // fills the field: no terminator
      {"Ab\0xyz\0\0\0\0\0"s, "Ab\0"s},
      {std::string(11, '\0'), "\0"s},
      {"Ten letter\0"s, "Ten letter\0"s},
  };
  auto image = SaveImage::RandomFiller(1);
  image.SetStarCount(std::size(cases));
  // Stars are numbered from 1, the cases from 0.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    image.SetStarName(static_cast<int>(i + 1), cases[i].field);
  Write(image);

  OpenEditingSession(pc, files, names, session);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(session.galaxy.StarNames[i + 1], cases[i].expected) << "star " << i + 1;
}

// Unlike star names, the 15-byte empire names keep zeros at the front and in the middle: "Zog",
// zero, "Q" loads as five characters, and a field of zeros alone loads as an empty name.
TEST_F(LoadGalaxyTest, EmpireNamesLoseOnlyTheirTrailingZeroBytes) {
  const NameCase cases[] = {
      {"Zog\0Q"s + std::string(10, '\0'), "Zog\0Q"s},
      {std::string(15, '\0'), ""},
      {"Fifteen letters", "Fifteen letters"},
      {"\0\0Late"s + std::string(9, '\0'), "\0\0Late"s},
      {"Vor" + std::string(12, '\0'), "Vor"},
      {"X" + std::string(14, '\0'), "X"},
  };
  auto image = SaveImage::RandomFiller(2);
  // With no stars, the filler in the star records is never loaded.
  image.SetStarCount(0);
  for (int e = 1; e <= 6; ++e) image.SetEmpireName(e, cases[e - 1].field);
  Write(image);

  OpenEditingSession(pc, files, names, session);
  EXPECT_EQ(names.EmpireNames[0], "unset") << "entry 0 is not the file's";
  for (int e = 1; e <= 6; ++e)
    EXPECT_EQ(names.EmpireNames[static_cast<std::size_t>(e)], cases[e - 1].expected);
}

// Random filler gives neighbouring fields different values, so a wrong offset or a lost sign is
// likely to show.
TEST_F(LoadGalaxyTest, EveryFieldComesFromItsOffsetWithItsSign) {
  auto image = SaveImage::RandomFiller(3);
  image.SetStarCount(3);
  Write(image);

  OpenEditingSession(pc, files, names, session);
  ASSERT_EQ(session.galaxy.StarCount, 3);
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(session.galaxy.Star(StarField::StarChanged, s), 0) << "star " << s;
    for (int field = kFirstStoredField; field <= kLastStoredField; ++field)
      EXPECT_EQ(session.galaxy.Star(field, s),
                image.StarFieldValue(s, static_cast<StarField>(field)))
          << "star " << s << " field " << field;
  }
  // The whole file is read once as it stands, for the save to compare
  // with; then each star's head once, and nothing outside the listed values.
  const std::vector<FileOp> reads = files.Ops(FileOperation::Read);
  // The whole file, the star count, six empire names and three star heads: 11 reads, in that
  // order.
  ASSERT_EQ(reads.size(), 1u + 1u + 6u + 3u);
  EXPECT_EQ(reads[0], (FileOp{FileOperation::Read, 0, image.bytes().size()}));
  EXPECT_EQ(reads[1], (FileOp{FileOperation::Read, 58070, 1}));
  // The names lie back to back, 15 bytes each, from 57786 up to 57876.
  for (int e = 0; e < 6; ++e)
    EXPECT_EQ(reads[2 + e], (FileOp{FileOperation::Read, 57786 + 15 * e, 15}));
  // Records are 184 bytes apart, but just the first 112 bytes of each are read. Star 1 is at index
  // 8 of the log, and star 3 starts at 368.
  for (int s = 1; s <= 3; ++s)
    EXPECT_EQ(reads[7 + s], (FileOp{FileOperation::Read, 184 * (s - 1), 112}));
  ExpectFileUnchanged();
  EXPECT_TRUE(session.file.IsOpen()) << "the file stays open for the session";
}

TEST_F(LoadGalaxyTest, NoStarsLeavesTheMapBoundsAtTheirStartValues) {
  SaveImage image;
  image.SetStarCount(0);
  Write(image);

  OpenEditingSession(pc, files, names, session);
  EXPECT_EQ(session.galaxy.StarCount, 0);
  EXPECT_EQ(session.galaxy.StarNames[1], "");
  // The minimum starts above the maximum, and with no star to move them the bounds stay that way.
  // The -1 values from SetUp must be gone.
  EXPECT_EQ(session.map.MapMinX, 100);
  EXPECT_EQ(session.map.MapMaxX, 0);
  EXPECT_EQ(session.map.MapMinY, 100);
  EXPECT_EQ(session.map.MapMaxY, 0);
  EXPECT_EQ(pc.mode, ScreenMode::Graphics);
  EXPECT_TRUE(test::MatchesGoldenText(ScreenRows(pc), "reading_galaxy"));
}

TEST_F(LoadGalaxyTest, AStarCountAbove108LoadsTheFirst108) {
  // One past the limit, a value in between, and the largest count a single byte can hold.
  for (int count : {109, 200, 255}) {
    SCOPED_TRACE(count);
    files.log.clear();
    auto image = SaveImage::RandomFiller(static_cast<std::uint32_t>(count));
    image.SetStarCount(static_cast<std::uint8_t>(count));
    image.SetStarName(108, "Last\0"s);
    Write(image);

    OpenEditingSession(pc, files, names, session);
    EXPECT_EQ(session.galaxy.StarCount, kMaxStars);
    EXPECT_EQ(session.galaxy.StarNames[108], "Last\0"s);
    EXPECT_EQ(session.galaxy.Star(StarField::Shields, 108),
              image.StarFieldValue(108, StarField::Shields));
    // Star 108 starts at 184 * 107 = 19688. A read for star 109 would follow at 19872 and be the
    // last one instead.
    EXPECT_EQ(files.Ops(FileOperation::Read).back(), (FileOp{FileOperation::Read, 184 * 107, 112}));
    ExpectFileUnchanged();
    // Lets go of the open file before the next round writes a new one.
    session.file = SessionFile();
  }
}

TEST_F(LoadGalaxyTest, AFileEndingBeforeTheStarCountFails) {
  // The count is the byte at 58070, so a file of 58070 bytes ends just before it. At 57876 the six
  // empire names are complete, yet they must not be loaded: the count is read first.
  for (std::size_t size : {1u, 1000u, 57876u, 58070u}) {
    SCOPED_TRACE(size);
    auto image = SaveImage::RandomFiller(4, size);
    Write(image);
    EXPECT_THROW(OpenEditingSession(pc, files, names, session), Failure);
    EXPECT_EQ(names.EmpireNames[1], "unset");
    ExpectFileUnchanged();
    session.file = SessionFile();
  }
}

TEST_F(LoadGalaxyTest, AFileEndingInsideAStarRecordFails) {
  // A file holding a star count is always long enough for 108 heads, so
  // only LoadGalaxy on its own can meet a record cut short.
  for (std::size_t size : {0u, 111u, 184u + 111u, 2u * 184u + 50u}) {
    SCOPED_TRACE(size);
    Write(SaveImage::RandomFiller(5, size));
    session.file = SessionFile(files.OpenSaveFile());
    // Set by hand, because LoadGalaxy takes the number of stars from the galaxy and these files
    // are too short to hold one.
    session.galaxy.StarCount = 3;
    EXPECT_THROW(LoadGalaxy(session.file.Get(), session.galaxy), Failure);
    ExpectFileUnchanged();
    session.file = SessionFile();
  }
}

TEST_F(LoadGalaxyTest, AMissingFileEndsTheProgramAndCreatesNothing) {
  // The end of the program arrives as an exception, caught here so that its kind and reason can be
  // checked.
  try {
    OpenEditingSession(pc, files, names, session);
    FAIL() << "the session went on without a save file";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.kind, EndKind::MissingFile);
    EXPECT_EQ(end.reason, (dir / "SAVE7.GAM").string() + ": " + test::MissingFileReason());
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
  EXPECT_FALSE(session.file.IsOpen());
  // The attempt to open is the whole log: no read, and no close of a file that was never there.
  EXPECT_EQ(files.Kinds(), std::vector<FileOperation>{FileOperation::Open})
      << "nothing was opened to close";
}

TEST_F(LoadGalaxyTest, AnEmptyLowerCaseFileEndsTheProgramWithoutAnotherFile) {
  Write(SaveImage(0), "save7.gam");
  try {
    OpenEditingSession(pc, files, names, session);
    FAIL() << "the session went on with an empty save file";
  } catch (const ProgramEnded& end) {
    // The reason gives the name as it is on disk, in lower case, not the standard SAVE7.GAM.
    EXPECT_EQ(end.reason, (dir / "save7.gam").string() + ": the file is empty");
  }
  // By the names on disk: where case is ignored, SAVE7.GAM "exists" as save7.gam.
  EXPECT_EQ(test::EntryNames(dir.path()), std::vector<std::string>{"save7.gam"});
  // The empty file was there before: it stays.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "save7.gam"));
}

TEST_F(LoadGalaxyTest, ALowerCaseFileIsLoaded) {
  auto image = SaveImage::RandomFiller(6);
  image.SetStarCount(1);
  image.SetStarName(1, "Tiny\0"s);
  Write(image, "save7.gam");

  OpenEditingSession(pc, files, names, session);
  EXPECT_EQ(session.galaxy.StarNames[1], "Tiny\0"s);
  // The load works on the file it found and puts no upper-case copy beside it.
  EXPECT_EQ(test::EntryNames(dir.path()), std::vector<std::string>{"save7.gam"});
}

}  // namespace
}  // namespace qvs::test
