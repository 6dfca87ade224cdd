// Damaged, cut short or foreign save files, as a table: each one ends the
// way the program is specified to end (report end line and screen), never
// in a crash, and the file keeps its length and every byte a run may not
// write. The sanitizer build runs these too.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/map_view.h"
#include "savegame/layout.h"
#include "savegame/save_image.h"
#include "hosts/script/script_host.h"

#include "savegame_fixture.h"
#include "support/golden.h"
#include "support/map_geometry.h"
#include "support/save_diff.h"

namespace qvs::test {
namespace {

using namespace std::string_literals;

// What the run is asked to do.
enum class Run {
  LoadAndSave,  // key 2, then S with nothing clicked
  EditStarOne,  // key 2, select star 1, click its owner row, S
  Reserve,      // key 3, add 5
};

// What the file must look like afterwards.
enum class Outcome {
  // The file must equal the damaged image byte for byte, whether the run ended in an error or
  // saved with no star marked as changed.
  Unchanged,
  StarOneRewritten,  // star 1 written back: only offsets 28 to 31 differ
  ReserveRaised,     // the reserve is 5 more, nothing else differs
};

// One row of the table. The test applies make to a fresh BaseImage, writes the result to disk,
// plays the script for run, then checks the ending against end and the file against outcome.
struct HostileCase {
  // Becomes the gtest parameter name, so it has to be unique in the table and made of letters,
  // digits or underscores. That is why the reserve rows say "ReserveEmpty" beside the plain
  // "Empty".
  const char* name;
  std::function<void(SaveImage&)> make;
  Run run;
  RunEnd end;
  Outcome outcome;
};

// Three well-formed stars spanning the map, six empires, 100 BC.
SaveImage BaseImage() {
  // The fixed argument gives each case the same starting image. Fields not set below, such as the
  // planet size, keep their filler values.
  SaveImage image = SaveImage::RandomFiller(2024);
  image.SetStarCount(3);
  const int places[][2] = {{10, 10}, {490, 470}, {250, 240}};
  for (int s = 1; s <= 3; ++s) {
    // The s suffix matters: a plain "\0" literal would convert to an empty string and add no
    // terminator.
    image.SetStarName(s, "Star" + std::to_string(s) + "\0"s);
    image.SetStarField(s, StarField::StarX, static_cast<std::int16_t>(places[s - 1][0]));
    image.SetStarField(s, StarField::StarY, static_cast<std::int16_t>(places[s - 1][1]));
    image.SetStarField(s, StarField::Owner, 0);
  }
  // "Empire1" is 7 characters and the 8 zero bytes bring it to 15, the full width of an empire
  // name, so no filler shows behind the text.
  for (int e = 1; e <= 6; ++e)
    image.SetEmpireName(e, "Empire" + std::to_string(e) + std::string(8, '\0'));
  image.SetReserve(100);
  return image;
}

// Cuts the image to size bytes, or extends it with zero bytes if it is shorter. The setters write
// at fixed places, so a cut must come after every other change to the image.
std::function<void(SaveImage&)> Length(std::size_t size) {
  return [size](SaveImage& image) { image.bytes().resize(size); };
}
// Sets the count byte and gives the stars beyond the base three places of their own. Star 4 lands
// on (36, 42) and star 108 on (452, 354), inside the corners set by stars 1 and 2, so the map's
// extent stays that of the base image. Filling stops at kMaxStars even when the count byte says
// 255.
std::function<void(SaveImage&)> Count(int count) {
  return [count](SaveImage& image) {
    image.SetStarCount(static_cast<std::uint8_t>(count));
    for (int s = 4; s <= std::min(count, kMaxStars); ++s) {
      image.SetStarField(s, StarField::StarX, static_cast<std::int16_t>(20 + 4 * s));
      image.SetStarField(s, StarField::StarY, static_cast<std::int16_t>(30 + 3 * s));
    }
  };
}
// Puts stars 1 to count on one value of one axis and leaves the other axis as the base image has
// it. The loop does not stop at kMaxStars, so count must stay within the star table.
std::function<void(SaveImage&)> AllStarsAt(StarField axis, int value, int count = 3) {
  return [=](SaveImage& image) {
    image.SetStarCount(static_cast<std::uint8_t>(count));
    for (int s = 1; s <= count; ++s) image.SetStarField(s, axis, static_cast<std::int16_t>(value));
  };
}
std::function<void(SaveImage&)> StarOne(StarField field, int value) {
  return [=](SaveImage& image) { image.SetStarField(1, field, static_cast<std::int16_t>(value)); };
}

std::vector<HostileCase> Cases() {
  using enum Run;
  using enum Outcome;
  const std::size_t kCount = layout::kStarCount;
  const std::size_t kNames = layout::kEmpireNames;
  const std::size_t kReserveAt = layout::kPlanetaryReserve;
  // The lengths sit on either side of record edges. Star records are 184 bytes apart, so 2 * 184 +
  // 111 = 479 stops one byte short of 112 bytes into the third record. Length(kCount) lacks only
  // the count byte, and one byte more is enough to load and save. For the reserve, 2147483643 + 5
  // is one past the 32-bit maximum and is refused, while -2147483648 + 5 fits.
  std::vector<HostileCase> cases = {
      // Lengths around every value the editing session reads.
      {"Empty", Length(0), LoadAndSave, RunEnd::MissingFile, Unchanged},
      {"OneByte", Length(1), LoadAndSave, RunEnd::Error, Unchanged},
      {"ShortOfFirstStarBuffer", Length(111), LoadAndSave, RunEnd::Error, Unchanged},
      {"AtFirstStarBuffer", Length(112), LoadAndSave, RunEnd::Error, Unchanged},
      {"AtSecondStarRecord", Length(184), LoadAndSave, RunEnd::Error, Unchanged},
      {"ShortOfThirdStarBuffer", Length(2 * 184 + 111), LoadAndSave, RunEnd::Error, Unchanged},
      {"ShortOfEmpireNames", Length(kNames - 1), LoadAndSave, RunEnd::Error, Unchanged},
      {"AtEmpireNames", Length(kNames), LoadAndSave, RunEnd::Error, Unchanged},
      {"InsideThirdEmpireName", Length(kNames + 2 * 15 + 7), LoadAndSave, RunEnd::Error, Unchanged},
      {"AtEndOfEmpireNames", Length(kNames + 6 * 15), LoadAndSave, RunEnd::Error, Unchanged},
      {"ShortOfStarCount", Length(kCount), LoadAndSave, RunEnd::Error, Unchanged},
      {"EndsWithStarCount", Length(kCount + 1), LoadAndSave, RunEnd::Quit, Unchanged},
      {"LongerThanNeeded", Length(kCount + 5000), LoadAndSave, RunEnd::Quit, Unchanged},
      // Lengths around the planetary reserve, for the reserve tool.
      {"ReserveEmpty", Length(0), Reserve, RunEnd::MissingFile, Unchanged},
      {"ReserveOneByte", Length(1), Reserve, RunEnd::Error, Unchanged},
      {"ReserveAtItsStart", Length(kReserveAt), Reserve, RunEnd::Error, Unchanged},
      {"ReserveShortByOne", Length(kReserveAt + 3), Reserve, RunEnd::Error, Unchanged},
      {"ReserveJustHeld", Length(kReserveAt + 4), Reserve, RunEnd::Quit, ReserveRaised},
      {"ReserveWholeFile", Length(kCount + 1), Reserve, RunEnd::Quit, ReserveRaised},
      // A total past 32 bits is refused: the old amount stays, back to the menu.
      {"ReserveAtTheTop", [](SaveImage& image) { image.SetReserve(2147483647 - 4); }, Reserve,
       RunEnd::Quit, Unchanged},
      {"ReserveAtTheBottom", [](SaveImage& image) { image.SetReserve(-2147483647 - 1); }, Reserve,
       RunEnd::Quit, ReserveRaised},
      // Star counts.
      {"NoStars", Count(0), LoadAndSave, RunEnd::Quit, Unchanged},
      {"OneStarOutsideTheStartBounds",
       [](SaveImage& image) {
         // Stars 2 and 3 keep their records, but with a count of 1 StarOnePixel leaves them out of
         // the scale.
         image.SetStarCount(1);
         image.SetStarField(1, StarField::StarX, 500);
         image.SetStarField(1, StarField::StarY, 500);
       },
       EditStarOne, RunEnd::Quit, StarOneRewritten},
      {"OneStarInsideTheStartBounds", AllStarsAt(StarField::StarX, 50, 1), LoadAndSave,
       RunEnd::Quit, Unchanged},
      {"AFullTable", Count(108), EditStarOne, RunEnd::Quit, StarOneRewritten},
      {"OneStarTooMany", Count(109), EditStarOne, RunEnd::Quit, StarOneRewritten},
      {"CountOf255", Count(255), EditStarOne, RunEnd::Quit, StarOneRewritten},
      // The zero span: every star at one x, or one y, between 0 and 100; the
      // map opens all the same.
      {"EveryStarAtOneX", AllStarsAt(StarField::StarX, 40), LoadAndSave, RunEnd::Quit, Unchanged},
      {"EveryStarAtOneY", AllStarsAt(StarField::StarY, 100), LoadAndSave, RunEnd::Quit, Unchanged},
      {"EveryStarAtOneXOutsideTheStartBounds", AllStarsAt(StarField::StarX, 300), EditStarOne,
       RunEnd::Quit, StarOneRewritten},
      // Names.
      {"StarNameWithoutTerminator", [](SaveImage& image) { image.SetStarName(1, "ElevenBytes"); },
       EditStarOne, RunEnd::Quit, StarOneRewritten},
      {"StarNameOfControlBytes",
       [](SaveImage& image) {
         // Eleven bytes with no zero among them, so this name also fills its field without a
         // terminator.
         image.SetStarName(1, "\x01\x07\x08\x0d\x1b\xff\x80\x7f\x09\x0a\x0c");
       },
       EditStarOne, RunEnd::Quit, StarOneRewritten},
      {"EmpireNamesOf15Bytes",
       [](SaveImage& image) {
         // "FifteenLetters" has 14 characters and the digit makes 15, which leaves no room for a
         // terminator.
         for (int e = 1; e <= 6; ++e)
           image.SetEmpireName(e, "FifteenLetters" + std::to_string(e % 10));
       },
       EditStarOne, RunEnd::Quit, StarOneRewritten},
      // Coordinates at the extremes of 16 bits.
      {"CoordinatesAtTheExtremes",
       [](SaveImage& image) {
         // With star 2 at the other end, each axis spans 32767 - (-32768) = 65535, more than a
         // signed 16-bit difference can hold.
         image.SetStarField(1, StarField::StarX, -32768),
             image.SetStarField(1, StarField::StarY, -32768);
         image.SetStarField(2, StarField::StarX, 32767),
             image.SetStarField(2, StarField::StarY, 32767);
       },
       EditStarOne, RunEnd::Quit, StarOneRewritten},
      {"StarsAtOppositeExtremes",
       [](SaveImage& image) {
         // The same span with x mirrored, so star 1 has the largest x and the smallest y.
         image.SetStarField(1, StarField::StarX, 32767),
             image.SetStarField(1, StarField::StarY, -32768);
         image.SetStarField(2, StarField::StarX, -32768),
             image.SetStarField(2, StarField::StarY, 32767);
       },
       EditStarOne, RunEnd::Quit, StarOneRewritten},
  };
  // Field values outside every name table (and owners past the empires).
  const struct {
    const char* name;
    StarField field;
    int value;
  } outside[] = {
      {"ColourAbove", StarField::StarColour, 6},
      {"ColourBelow", StarField::StarColour, -1},
      {"ColourMost", StarField::StarColour, 32767},
      {"TypeAbove", StarField::PlanetType, 16},
      {"TypeBelow", StarField::PlanetType, -32768},
      {"EnvironmentAbove", StarField::Environment, 7},
      {"MineralsAbove", StarField::Minerals, 9},
      {"MineralsBelow", StarField::Minerals, -9},
      {"OwnerAbove", StarField::Owner, 6},
      {"OwnerBelow", StarField::Owner, -2},
      {"OwnerMost", StarField::Owner, 32767},
      {"OwnerLeast", StarField::Owner, -32768},
      {"SizeLeast", StarField::PlanetSize, -32768},
      {"PopulationMost", StarField::Population, 32767},
  };
  // Each value must survive the edit: the run quits normally, and ExpectedFile keeps the odd field
  // as it was. For SizeLeast, -32768 is also what the size copies must hold.
  for (const auto& o : outside)
    cases.push_back(
        {o.name, StarOne(o.field, o.value), EditStarOne, RunEnd::Quit, StarOneRewritten});
  return cases;
}

// Where star 1 is drawn, by the map view's own bounds rule and conversion.
PixelPoint StarOnePixel(const SaveImage& image) {
  std::vector<GalaxyPoint> stars;
  // The count byte may exceed the table, as in CountOf255, and only stars up to kMaxStars take
  // part in the scale.
  const int loaded = std::min<int>(image.StarCount(), kMaxStars);
  for (int s = 1; s <= loaded; ++s)
    stars.push_back(
        {image.StarFieldValue(s, StarField::StarX), image.StarFieldValue(s, StarField::StarY)});
  // Needs at least one star, since front() on an empty vector is undefined. Cases with a count of
  // 0, or a file cut before the count byte, must therefore not use EditStarOne.
  return GalaxyToPixel(test::ScaleOfStars(stars), stars.front());
}

std::string ScriptFor(Run run, const SaveImage& image) {
  switch (run) {
    case Run::LoadAndSave:
      return "key 2\nkey S\nkey x\n";
    case Run::EditStarOne: {
      auto [px, py] = StarOnePixel(image);
      // No owner is chosen after the second click: opening the item already marks the star as
      // changed, which is enough for S to write it back.
      return "key 2\nclick " + std::to_string(px) + " " + std::to_string(py) +
             "\nclick 560 120\nkey S\nkey x\n";
    }
    case Run::Reserve:
      // The typed 5 is the amount that ExpectedFile adds, so the two must change together. The
      // last key 5 is the menu's choice to quit.
      return "key 3\ntype 5\nkey Enter\nwait 2500\nkey Enter\nkey 5\n";
  }
  return "";
}

// Builds the whole expected file from the damaged image, so its length and odd values carry over
// and only the outcome's own bytes differ.
std::vector<std::uint8_t> ExpectedFile(const SaveImage& image, Outcome outcome) {
  SaveImage expected = image;
  if (outcome == Outcome::StarOneRewritten) {
    const std::int16_t size = image.StarFieldValue(1, StarField::PlanetSize);
    // The offsets are used as file positions with no record base added, which works because star
    // 1's record begins the file. Another star would need its record's start added.
    for (int at : layout::kPlanetSizeCopies)
      layout::WriteInt16(expected.bytes(), static_cast<std::size_t>(at), size);
  } else if (outcome == Outcome::ReserveRaised) {
    // ReserveAtTheTop is listed as Unchanged, so this sum is never formed for an amount it would
    // overflow.
    expected.SetReserve(image.Reserve() + 5);
  }
  return expected.bytes();
}

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  test::TempDir dir;
};

TEST_P(HostileFileTest, EndsAsSpecifiedAndChangesOnlyWhatItMay) {
  const HostileCase& c = GetParam();
  SaveImage image = BaseImage();
  c.make(image);
  image.WriteTo(dir.path());
  // Comes after make, because the click on star 1 depends on the coordinates and count the case
  // has set.
  const std::string script = ScriptFor(c.run, image);

  RunOptions options;
  options.dir = dir.path();
  const RunResult result = RunScript(script, options);
  SCOPED_TRACE("script:\n" + script);
  // Status 0 is expected for every ending, the error and missing-file screens included; the
  // report's first line tells them apart.
  EXPECT_EQ(result.exit_status, 0) << result.error;
  EXPECT_EQ(result.report.substr(0, result.report.find('\n')), "end: "s + RunEndName(c.end));
  EXPECT_EQ(result.mode, ScreenMode::Text);
  // Only the two failure endings have a fixed screen to compare. A normal quit is judged by the
  // report line, the text mode and the file.
  switch (c.end) {
    case RunEnd::Error:
      EXPECT_TRUE(test::MatchesGoldenText(test::LinesOf(result.text), "error_exit"));
      break;
    case RunEnd::MissingFile:
      EXPECT_TRUE(test::MatchesGoldenText(test::LinesOf(result.text), "missing_file"));
      break;
    default:
      break;
  }

  const auto after = test::ReadWholeFile((dir / "SAVE7.GAM").string());
  EXPECT_EQ(after.size(), image.bytes().size());
  const auto expected = ExpectedFile(image, c.outcome);
  // Comparing inside EXPECT_TRUE keeps gtest from dumping both files. The empty allowance means
  // any difference from the expected bytes counts as unexpected.
  EXPECT_TRUE(after == expected) << test::UnexpectedChange(expected, after, {}).value_or("");
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFileTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvs::test
