// Where the map view draws stars, by its own code: the pixels the window
// and browser tests click.
#include "support/map_geometry.h"

#include <gtest/gtest.h>

#include "editor/map_view.h"
#include "editor/star_move.h"
#include "savegame/sample_galaxy.h"
#include "base/ends.h"

#include "editor_test_support.h"
#include "support/input_queue_host.h"
#include "support/save_diff.h"

namespace qvs::test {
namespace {

// The pixels the window and browser tests click (through qvsedit-probe)
// hit the stars in a whole run: a click on each selects that star.
TEST(MapGeometry, AClickOnEachStarPixelSelectsThatStar) {
  const std::vector<std::uint8_t> sample = MakeSampleSaveFile();
  const Galaxy galaxy = LoadedGalaxy(sample);
  const std::vector<PixelPoint> pixels = SampleStarPixels();
  ASSERT_EQ(static_cast<int>(pixels.size()), galaxy.StarCount);
  ASSERT_GT(galaxy.StarCount, 1);
  TempDir dir;
  WriteWholeFile((dir / "SAVE7.GAM").string(), sample);
  RunOptions options;
  options.dir = dir.path();
  for (int s = 1; s <= galaxy.StarCount; ++s) {
    SCOPED_TRACE("star " + std::to_string(s));
    const RunResult run = RunScript("key 2\nclick " + ScriptPoint(pixels[s - 1]) + "\n", options);
    const std::string name = galaxy.StarNames[s].substr(0, galaxy.StarNames[s].find('\0'));
    EXPECT_EQ(PanelText(ScreenRowsOf(run.graphics), 2), name);
  }
}

// A free place is one the move takes: star 1 put down there is saved
// there, and the place keeps the move's spacing from every other star.
TEST(MapGeometry, AFreePlaceIsWhereAMovePutsTheStar) {
  const std::vector<std::uint8_t> sample = MakeSampleSaveFile();
  const Galaxy galaxy = LoadedGalaxy(sample);
  const std::optional<PixelPoint> place = FreePlace(galaxy, 1, kMinimumSpacing);
  ASSERT_TRUE(place.has_value());
  MapScale map;
  FixMapScale(map, galaxy);
  EXPECT_FALSE(PlaceTooClose(galaxy, 1, PixelToGalaxy(map, *place)));

  TempDir dir;
  WriteWholeFile((dir / "SAVE7.GAM").string(), sample);
  RunOptions options;
  options.dir = dir.path();
  const std::string script = "key 2\nclick " + ScriptPoint(SampleStarPixels()[0]) +
                             " right\nclick " + ScriptPoint(*place) + "\nkey S\nkey x\n";
  ASSERT_EQ(RunScript(script, options).end, RunEnd::Quit);
  EXPECT_EQ(LoadedGalaxy(ReadWholeFile((dir / "SAVE7.GAM").string())).Place(1),
            PixelToGalaxy(map, *place));
}

// Stars that span no width are widened by a unit each way, as the program
// widens them.
TEST(MapGeometry, AMapOfNoWidthOrHeightIsWidenedAsTheProgramWidensIt) {
  EXPECT_FLOAT_EQ(ScaleOfStars({{5, 1}, {5, 9}}).ScaleX, 240);
  EXPECT_FLOAT_EQ(ScaleOfStars({{1, 5}, {9, 5}}).ScaleY, 230);
  const MapScale map = ScaleOfBounds(0, 480, 0, 460);
  EXPECT_FLOAT_EQ(map.ScaleX, 1);
  EXPECT_FLOAT_EQ(map.ScaleY, 1);
}

}  // namespace
}  // namespace qvs::test
