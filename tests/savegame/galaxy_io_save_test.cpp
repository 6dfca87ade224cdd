#include <string>

#include <gtest/gtest.h>

#include "editor/editing_session.h"
#include "savegame/galaxy_io.h"
#include "savegame/save_image.h"

#include "savegame_fixture.h"
#include "support/golden.h"

namespace qvs::test {
namespace {

using namespace std::string_literals;
using test::FileOp;
using test::FileOperation;

constexpr int kStars = 10;

// A loaded session over a file of random bytes, ready to be saved.
class SaveGalaxyTest : public test::LoggedSessionTest {
 protected:
  void SetUp() override {
    image = SaveImage::RandomFiller(11);
    image.SetStarCount(kStars);
    for (int s = 1; s <= kStars; ++s) image.SetStarName(s, "Star" + std::to_string(s) + "\0"s);
    image.SetStarName(4, "Eleven Full");
    image.SetStarName(5, "Betelgeuze\0"s);
    image.WriteTo(dir.path());
    OpenEditingSession(pc, files, names, session);
    files.log.clear();
    host.PressAt(host.polls + 5, Key::Char('x'));
  }

  // Runs the save to its end, which must be the normal one.
  void Save() {
    try {
      SaveGalaxy(pc, session.galaxy, session.file);
    } catch (const ProgramEnded& end) {
      EXPECT_EQ(end.kind, EndKind::Quit);
      return;
    }
    ADD_FAILURE() << "SaveGalaxy returned";
  }
  void Mark(int star) { session.galaxy.Star(StarField::StarChanged, star) = 1; }
  std::vector<std::uint8_t> OnDisk() { return SaveImage::FromFile(dir / "SAVE7.GAM").bytes(); }
  // What a saved star's record must hold: PlanetSize copied to 28 and 30.
  void ExpectSaved(SaveImage& expected, int star) {
    const std::int16_t size = expected.StarFieldValue(star, StarField::PlanetSize);
    auto bytes = std::span<std::uint8_t>(expected.bytes())
                     .subspan(static_cast<std::size_t>(layout::StarRecordOffset(star)));
    layout::WriteInt16(bytes, 28, size);
    layout::WriteInt16(bytes, 30, size);
  }

  SaveImage image;
};

struct FieldEdit {
  StarField field;
  std::int16_t value;
};

TEST_F(SaveGalaxyTest, AnEditedFieldChangesOnlyItselfAndThePlanetSizeCopies) {
  const FieldEdit edits[] = {
      {StarField::StarX, 321},      {StarField::StarY, -7},      {StarField::StarColour, 5},
      {StarField::PlanetSize, 200}, {StarField::PlanetType, 13}, {StarField::Environment, 3},
      {StarField::Minerals, 6},     {StarField::Owner, -1},      {StarField::Population, 45},
      {StarField::Factories, 900},  {StarField::Shields, 0},     {StarField::Bases, -32768},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(FieldNumber(edit.field));
    image.WriteTo(dir.path());
    OpenEditingSession(pc, files, names, session);
    host.PressAt(host.polls + 5, Key::Char('x'));
    session.galaxy.Star(edit.field, 3) = edit.value;
    Mark(3);
    Save();

    SaveImage expected = image;
    expected.SetStarField(3, edit.field, edit.value);
    ExpectSaved(expected, 3);
    EXPECT_EQ(OnDisk(), expected.bytes());
  }
}

TEST_F(SaveGalaxyTest, AMarkedStarLeftAsItWasDiffersOnlyAt28And30) {
  Mark(4);  // its name fills all 11 bytes and goes back byte for byte
  Save();
  SaveImage expected = image;
  ExpectSaved(expected, 4);
  EXPECT_EQ(OnDisk(), expected.bytes());
  EXPECT_EQ(files.Ops(FileOperation::Write),
            (std::vector<FileOp>{{FileOperation::Write, 184 * 3, 112}}));
}

TEST_F(SaveGalaxyTest, OnlyMarkedStarsAreWrittenInOrderThenFlushedAndClosed) {
  session.galaxy.Star(StarField::Population, 6) = 99;  // changed in memory, never marked
  session.galaxy.StarNames[6] = "Ghost\0"s;
  Mark(7);
  Mark(2);
  Save();

  SaveImage expected = image;
  ExpectSaved(expected, 2);
  ExpectSaved(expected, 7);
  EXPECT_EQ(OnDisk(), expected.bytes());

  // The name and every byte (one past the end too, for a file that grew)
  // are checked against what was loaded (the name looked up after the
  // read), before the journal is claimed,
  // after the backup (made from the load) and after the journal is
  // filled; the flush comes after the last write, then the file is checked
  // against the save, then the journal goes, then the file is closed.
  const std::size_t whole = image.bytes().size() + 1;
  // The whole file and each patch with its place, framed.
  const std::size_t journal = 18 + 8 + image.bytes().size() + 8 + 2 * (8 + 8 + 112) + 8;
  EXPECT_EQ(files.log, (std::vector<FileOp>{{FileOperation::Read, 0, whole},
                                            {FileOperation::NameCheck},
                                            {FileOperation::JournalClaim},
                                            {FileOperation::Backup, 0, whole - 1},
                                            {FileOperation::Read, 0, whole},
                                            {FileOperation::NameCheck},
                                            {FileOperation::JournalWrite, 0, journal},
                                            {FileOperation::Read, 0, whole},
                                            {FileOperation::NameCheck},
                                            {FileOperation::Write, 184 * 1, 112},
                                            {FileOperation::Write, 184 * 6, 112},
                                            {FileOperation::Flush},
                                            {FileOperation::Read, 0, whole},
                                            {FileOperation::NameCheck},
                                            {FileOperation::JournalRemove},
                                            {FileOperation::Close}}));
  EXPECT_FALSE(std::filesystem::exists(dir / "SAVE7.JNL"));
  EXPECT_FALSE(session.file.IsOpen());
}

TEST_F(SaveGalaxyTest, WithNoStarMarkedNothingIsWrittenButTheScreensStillShow) {
  session.galaxy.Star(StarField::StarX, 1) = 1;  // changed in memory only
  Save();
  EXPECT_EQ(OnDisk(), image.bytes());
  EXPECT_EQ(files.log, (std::vector<FileOp>{{FileOperation::Close}}));

  ASSERT_EQ(host.screens_at_keys.size(), 1u);
  EXPECT_TRUE(test::MatchesGoldenText(host.screens_at_keys[0], "save_prompt"));
}

TEST_F(SaveGalaxyTest, AShorterNameKeepsTheOldNamesTail) {
  session.galaxy.StarNames[5] = "Rig\0"s;
  Mark(5);
  Save();
  const auto bytes = OnDisk();
  const std::size_t at = 184 * 4;
  EXPECT_EQ(std::string(bytes.begin() + at, bytes.begin() + at + 11), "Rig\0lgeuze\0"s);
  EXPECT_EQ(bytes[at + 11], image.bytes()[at + 11]);
}

TEST_F(SaveGalaxyTest, ANameLongerThanTheFieldIsCutAtElevenBytes) {
  session.galaxy.StarNames[5] = "Much too long a name";
  Mark(5);
  Save();
  SaveImage expected = image;
  expected.SetStarName(5, "Much too lo");
  ExpectSaved(expected, 5);
  EXPECT_EQ(OnDisk(), expected.bytes());
}

TEST_F(SaveGalaxyTest, WithMoreThan108StarsInTheFileOnlyTheLoadedOnesAreWritten) {
  image.SetStarCount(150);
  image.WriteTo(dir.path());
  OpenEditingSession(pc, files, names, session);
  host.PressAt(host.polls + 5, Key::Char('x'));
  session.galaxy.StarTable[FieldNumber(StarField::StarChanged)].fill(1);
  Save();

  EXPECT_EQ(files.Ops(FileOperation::Write).size(), 108u);
  SaveImage expected = image;
  for (int s = 1; s <= 108; ++s) ExpectSaved(expected, s);
  EXPECT_EQ(OnDisk(), expected.bytes());
}

TEST_F(SaveGalaxyTest, AFailedWriteKeepsEarlierStarsAndWritesNoLaterOnes) {
  for (int s : {2, 5, 8}) Mark(s);
  files.FailNth(FileOperation::Write, 2);
  EXPECT_THROW(SaveGalaxy(pc, session.galaxy, session.file), Failure);

  SaveImage expected = image;
  ExpectSaved(expected, 2);
  EXPECT_EQ(OnDisk(), expected.bytes());
  EXPECT_EQ(files.Ops(FileOperation::Write).size(), 2u);
  EXPECT_TRUE(files.Ops(FileOperation::Flush).empty());
}

TEST_F(SaveGalaxyTest, AKeyPressedBeforeThePromptDoesNotEndTheProgram) {
  pc.keyboard.Push(Key::Char('s'));
  pc.keyboard.Push(Key::Char('z'));
  Save();  // ends on the scripted key that follows the prompt
  EXPECT_EQ(host.screens_at_keys.size(), 1u);

  // With no key after the prompt the program is still waiting.
  image.WriteTo(dir.path());
  OpenEditingSession(pc, files, names, session);
  pc.keyboard.Push(Key::Char('s'));
  EXPECT_THROW(SaveGalaxy(pc, session.galaxy, session.file), HostStop);
}

}  // namespace
}  // namespace qvs::test
