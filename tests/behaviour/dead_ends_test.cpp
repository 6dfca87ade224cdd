// Places a player could not get out of, or things that could not be
// reached, each on a table of crafted galaxies played in the scripted
// host: a move with nowhere to go, stars too far apart for the pick
// window or on one spot, a map without width, a reserve past 32 bits (in
// reserve_test.cpp), a save file that links to nothing (in
// posix_file_layer_test.cpp), text typed in any script as the window types
// it, and Escape in a typed entry.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/map_view.h"
#include "editor/star_pick.h"
#include "savegame/layout.h"

#include "editor_test_support.h"

namespace qvs::test {
namespace {

using namespace std::string_literals;

std::vector<StarSpec> StarsAt(const std::vector<GalaxyPoint>& points) {
  std::vector<StarSpec> stars;
  for (std::size_t i = 0; i < points.size(); ++i) {
    StarSpec s;
    s.x = points[i].x, s.y = points[i].y;
    // Appended: GCC 12 at -O3 warns (-Wrestrict) on "S" + a temporary.
    s.name = std::string("S").append(std::to_string(i + 1));
    stars.push_back(s);
  }
  return stars;
}

std::vector<GalaxyPoint> PointsOf(const std::vector<StarSpec>& stars) {
  std::vector<GalaxyPoint> points;
  for (const StarSpec& s : stars) points.push_back({s.x, s.y});
  return points;
}

// A 3x3 grid of stars `step` apart from (x0, y0).
std::vector<GalaxyPoint> Grid(int x0, int y0, int step) {
  std::vector<GalaxyPoint> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) points.push_back({x0 + i * step, y0 + j * step});
  return points;
}

class DeadEndTest : public SessionTest {
 protected:
  void Write(const std::vector<GalaxyPoint>& points) {
    stars = StarsAt(points);
    WriteGalaxy(stars);
    map = ScaleOfStars(points);
  }
  RunResult Again(const std::string& script) {
    original.WriteTo(dir.path());
    std::filesystem::remove(dir / "SAVE7.BAK");
    return Session(script);
  }
  PixelPoint PixelOf(int star) const {
    return GalaxyToPixel(map, {stars[star - 1].x, stars[star - 1].y});
  }
  std::string ClickStar(int star, std::string_view button = "left") const {
    return Click(PixelOf(star).x, PixelOf(star).y, button);
  }
  // The name the panel shows on row 2.
  static std::string Selected(const RunResult& r) { return PanelText(ScreenRowsOf(r.graphics), 2); }
  bool Prompting(const RunResult& r) const {
    return PanelText(ScreenRowsOf(r.graphics), 2) == "Click into new";
  }

  std::vector<StarSpec> stars;
  MapScale map;
};

// --- A move with nowhere to go --------------------------------------------

TEST_F(DeadEndTest, AStarWithNowhereToGoIsNotPickedUpAndQStillQuits) {
  struct Case {
    const char* name;
    std::vector<GalaxyPoint> points;
    int star;
    bool picked_up;
  };
  const Case cases[] = {
      {"the centre of a grid 10 apart", Grid(0, 0, 10), 5, false},
      {"a corner of that grid", Grid(0, 0, 10), 1, false},
      {"two stars 10 apart on a line", {{0, 0}, {10, 0}}, 1, false},
      {"the centre of a grid 20 apart", Grid(0, 0, 20), 5, true},
      {"a grid 10 apart on a wide map",
       [] {
         auto points = Grid(200, 200, 10);
         points.push_back({0, 0});
         return points;
       }(),
       5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.points);
    const std::string pick_up = ClickStar(c.star, "right");
    RunResult picked = Again(pick_up);
    EXPECT_EQ(Prompting(picked), c.picked_up);
    EXPECT_EQ(picked.tones, c.picked_up ? 0 : 1) << "the refusal is the move's beep";
    if (!c.picked_up) {
      EXPECT_EQ(Selected(picked), std::string("S").append(std::to_string(c.star)))
          << "the star stays selected";
      EXPECT_EQ(picked.graphics.Get(PixelOf(c.star).x, PixelOf(c.star).y), 14) << "still drawn";
    }
    // Q is read at once after a refusal; after a pick-up it waits its turn
    // behind the move, which Escape ends.
    RunResult quit = Again(pick_up + "key q\n" + (c.picked_up ? "key Escape\n" : ""));
    EXPECT_EQ(quit.end, RunEnd::Quit);
    EXPECT_TRUE(SaveImage::FromFile(dir / "SAVE7.GAM").bytes() == original.bytes());
  }
}

TEST_F(DeadEndTest, EscapePutsAPickedUpStarBackUnmarked) {
  Write({{10, 10}, {490, 470}, {100, 100}, {300, 300}});
  RunResult back = Again(ClickStar(3, "right") + "key Escape\n");
  EXPECT_FALSE(Prompting(back));
  EXPECT_EQ(Selected(back), "S3");
  EXPECT_EQ(back.graphics.Get(100, 100), 14) << "drawn at its old place";
  EXPECT_EQ(back.graphics.Get(100, 95), 10) << "circled";
  // Saving after it writes nothing: the move never happened.
  RunResult saved = Again(ClickStar(3, "right") + "key Escape\nkey s\nkey x\n");
  EXPECT_EQ(saved.end, RunEnd::Quit);
  EXPECT_TRUE(Saved().bytes() == original.bytes());
  EXPECT_FALSE(std::filesystem::exists(dir / "SAVE7.BAK"));
  // A star edited before keeps its mark, and keys typed during the move
  // still wait for the loop.
  Again(ClickStar(3) + ClickRow(8) + ClickStar(3, "right") + "key x\nkey Escape\nkey s\nkey x\n");
  EXPECT_EQ(Saved().StarRecordWordAt(3, 28), 50) << "star 3 written back for its panel click";
  // And a move still goes where it is put.
  Again(ClickStar(3, "right") + Click(200, 200) + "key s\nkey x\n");
  EXPECT_EQ(Saved().StarFieldValue(3, StarField::StarX), 200);
}

// --- Stars too far apart for the pick window -----------------------------

// `count` stars over a square `span` units wide from `low`, two of them in
// opposite corners, no two drawn on one pixel.
std::vector<GalaxyPoint> WideGalaxy(int low, int span, int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<GalaxyPoint> points = {{low, low}, {low + span, low + span}};
  MapScale map = ScaleOfStars(points);
  std::vector<PixelPoint> taken = {GalaxyToPixel(map, points[0]), GalaxyToPixel(map, points[1])};
  while (static_cast<int>(points.size()) < count) {
    const GalaxyPoint p{low + static_cast<int>(random() % static_cast<std::uint32_t>(span + 1)),
                        low + static_cast<int>(random() % static_cast<std::uint32_t>(span + 1))};
    const PixelPoint at = GalaxyToPixel(map, p);
    if (std::find(taken.begin(), taken.end(), at) != taken.end()) continue;
    taken.push_back(at);
    points.push_back(p);
  }
  return points;
}

TEST_F(DeadEndTest, AClickOnAStarsDrawnCentreSelectsItAtAnySpan) {
  struct Case {
    int low, span;
    bool window_misses_some;  // the old rule alone leaves some out
  };
  const Case cases[] = {
      {0, 3000, false}, {-2000, 4000, true}, {-4000, 8000, true}, {-32768, 65535, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("span " + std::to_string(c.span));
    Write(WideGalaxy(c.low, c.span, kMaxStars - 6, 28));
    const Galaxy galaxy = GalaxyOf(PointsOf(stars));
    int missed = 0;
    std::string script;
    for (int s = 1; s <= static_cast<int>(stars.size()); ++s) {
      if (FindStarNear(galaxy, PixelToGalaxy(map, PixelOf(s))) != s) ++missed;
      script += ClickStar(s) + ClickRow(2) + "type N" + std::to_string(s) + "\nkey Enter\n";
    }
    if (c.window_misses_some) {
      EXPECT_GT(missed, 0) << "the old rule would reach them all";
    }
    Again(script + "key s\nkey x\n");
    const SaveImage saved = Saved();
    for (int s = 1; s <= static_cast<int>(stars.size()); ++s) {
      const std::string name = std::string("N").append(std::to_string(s)).append(1, '\0');
      EXPECT_TRUE(
          std::equal(name.begin(), name.end(), saved.bytes().begin() + layout::StarRecordOffset(s)))
          << "star " << s << " at " << ::testing::PrintToString(PixelOf(s));
    }
  }
}

// --- Stars on one spot ------------------------------------------------------

TEST_F(DeadEndTest, ClickingTheSelectedStarAgainGoesOnToTheNextOneUnderThePointer) {
  struct Case {
    const char* name;
    std::vector<GalaxyPoint> points;
    int clicked;                    // the star whose pixel is clicked
    std::vector<std::string> seen;  // the name selected after each click
  };
  const std::vector<GalaxyPoint> corners = {{10, 10}, {490, 470}};
  auto with_corners = [&](std::vector<GalaxyPoint> more) {
    std::vector<GalaxyPoint> points = corners;
    points.insert(points.end(), more.begin(), more.end());
    return points;
  };
  const Case cases[] = {
      {"two on one spot", with_corners({{200, 200}, {200, 200}}), 3, {"S3", "S4", "S3"}},
      {"three on one spot",
       with_corners({{200, 200}, {200, 200}, {200, 200}}),
       3,
       {"S3", "S4", "S5", "S3"}},
      {"two a unit apart, the later one clicked",
       with_corners({{200, 200}, {201, 200}}),
       4,
       {"S3", "S4", "S3"}},
      {"one alone stays", with_corners({{200, 200}}), 3, {"S3", "S3"}},
      {"two on one pixel of a wide map",
       {{-30000, -30000}, {30000, 30000}, {0, 0}, {20, 20}, {1, 1}},
       4,
       {"S3", "S4", "S5", "S3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.points);
    std::string script;
    for (const std::string& expected : c.seen) {
      script += ClickStar(c.clicked);
      EXPECT_EQ(Selected(Again(script)), expected);
    }
  }
  // The star selected that way is the one a right click picks up and moves.
  Write(with_corners({{200, 200}, {200, 200}}));
  Again(ClickStar(3) + ClickStar(3) + ClickStar(3, "right") + Click(300, 300) + "key s\nkey x\n");
  EXPECT_EQ(Saved().StarFieldValue(3, StarField::StarX), 200);
  EXPECT_EQ(Saved().StarFieldValue(4, StarField::StarX), 300);
}

// --- A map without width or height -----------------------------------------

TEST_F(DeadEndTest, AGalaxyOnOneLineOrOfOneStarOpensAndItsStarsCanBeEdited) {
  const std::vector<GalaxyPoint> cases[] = {
      {{50, 50}},
      {{0, 0}},
      {{100, 100}},
      {{40, 0}, {40, 300}, {40, 150}},
      {{0, 100}, {400, 100}, {200, 100}},
  };
  for (const auto& points : cases) {
    SCOPED_TRACE(::testing::PrintToString(points));
    Write(points);
    const int last = static_cast<int>(points.size());
    for (int s = 1; s <= last; ++s) {
      const PixelPoint at = PixelOf(s);
      EXPECT_TRUE(at.x >= 10 && at.x <= 490 && at.y >= 10 && at.y <= 470)
          << ::testing::PrintToString(at);
    }
    RunResult edited = Again(ClickStar(last) + ClickRow(4) + "type 123\nkey Enter\nkey s\nkey x\n");
    EXPECT_EQ(edited.end, RunEnd::Quit);
    EXPECT_EQ(Saved().StarFieldValue(last, StarField::PlanetSize), 123);
  }
}

// --- What is typed into a name ----------------------------------------------

TEST_F(DeadEndTest, ANameStoresWhatTheWindowWouldTypeAndNeverAControlCharacter) {
  struct Case {
    const char* typed;  // script lines after the name row is clicked
    std::string stored;
  };
  const Case cases[] = {
      {"type Aé\nkey Enter\n", "A\x82\0"s},
      {"type ½ Ñ\nkey Enter\n", "\xab \xa5\0"s},
      {"key é Z\nkey Enter\n", "\x82Z\0"s},
      {"type Nova\nkey Tab\ntype X\nkey Enter\n", "NovaX\0"s},
      // Escape leaves the entry as an empty one does: the old name stays.
      {"type Nova\nkey Escape\n", "S3\0"s},
      {"key Escape\n", "S3\0"s},
  };
  Write({{10, 10}, {490, 470}, {200, 200}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RunResult r = Again(ClickStar(3) + ClickRow(2) + c.typed + "key s\nkey x\n");
    EXPECT_EQ(r.end, RunEnd::Quit);
    const SaveImage saved = Saved();
    const auto& bytes = saved.bytes();
    EXPECT_EQ(std::string(bytes.begin() + layout::StarRecordOffset(3),
                          bytes.begin() + layout::StarRecordOffset(3) +
                              static_cast<std::ptrdiff_t>(c.stored.size())),
              c.stored);
  }
}

// --- 0.4 for size or population, and Escape in a number -------------------

TEST_F(DeadEndTest, PointFourStillStoresZeroForSizeAndPopulation) {
  struct Case {
    int row;
    StarField field;
    const char* typed;
    int stored;
  };
  const Case cases[] = {{4, StarField::PlanetSize, "0.4", 0},
                        {9, StarField::Population, "0.4", 0},
                        {4, StarField::PlanetSize, "0.5", 0},
                        {4, StarField::PlanetSize, "0", 50},
                        {4, StarField::PlanetSize, "12\nkey Escape", 50}};
  std::vector<StarSpec> galaxy = StarsAt({{10, 10}, {490, 470}, {200, 200}});
  galaxy[2].owner = 0, galaxy[2].population = 20;
  stars = galaxy;
  WriteGalaxy(galaxy);
  map = ScaleOfStars(PointsOf(galaxy));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Again(ClickStar(3) + ClickRow(c.row) + "type " + c.typed + "\nkey Enter\nkey s\nkey x\n");
    EXPECT_EQ(Saved().StarFieldValue(3, c.field), c.stored);
  }
}

}  // namespace
}  // namespace qvs::test
