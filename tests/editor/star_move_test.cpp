/*
 * Exercises moving a star: a right click picks it up and shows a prompt, and a left click on a
 * permitted place puts it down. The StarMoveTest cases send a script through Run, look at the last
 * screen and the count of tones, and often call SavedPlace to learn from the file where the star
 * ended up. Later fixtures use galaxies in which pixels and units differ, and the last test calls
 * PlaceTooClose directly with stars at the limits of 16 bits.
 */
#include "editor/star_move.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace qvs::test {
namespace {

// Star numbers count from 1, and the two corner stars come before these.
constexpr int kMover = 3, kOther = 4;

class StarMoveTest : public SessionTest {
 protected:
  // Scale 1, so clicked pixels are galaxy points.
  void SetUp() override {
    // The mover's colour and size differ from the defaults so that the tests can recognise this
    // star on the screen and in the saved record.
    StarSpec mover, other;
    mover.x = 100, mover.y = 100, mover.name = "Mover", mover.colour = 4, mover.size = 71;
    other.x = 300, other.y = 300, other.name = "Other";
    std::vector<StarSpec> stars = CornerStars();
    stars.push_back(mover);
    stars.push_back(other);
    WriteGalaxy(stars);
  }
  static std::string PickUp() { return Click(100, 100, "right"); }
  // Runs the last script again from the file as it was, saving at the end.
  GalaxyPoint SavedPlace(int star) {
    // The file is put back first because an earlier save would have moved the star, and the
    // script's clicks would then miss it.
    original.WriteTo(dir.path());
    Session(script_ + "type S\nkey Enter\n");
    SaveImage saved = Saved();
    return {saved.StarFieldValue(star, StarField::StarX),
            saved.StarFieldValue(star, StarField::StarY)};
  }
  // Keeps the script for SavedPlace, which therefore has to be called after Run and replays the
  // latest script only.
  RunResult Run(std::string script) {
    original.WriteTo(dir.path());
    script_ = std::move(script);
    return Session(script_);
  }
  // The panel's first three rows read as the prompt's reference does.
  static bool Prompting(const RunResult& r) {
    // Read once and kept for all calls. The empty row put in front makes both lists count from 1,
    // so the same row number fits both.
    static const std::vector<std::string> prompt = [] {
      std::vector<std::string> rows = test::GoldenText("move_prompt").value_or(test::ScreenLines{});
      rows.insert(rows.begin(), std::string());  // [0] unused, as ScreenRowsOf has it
      return rows;
    }();
    // Row 4 needs five entries. If the reference cannot be read, only the empty row is present and
    // no screen counts as prompting.
    if (prompt.size() < 5) return false;
    auto rows = ScreenRowsOf(r.graphics);
    for (int row : {2, 3, 4})
      if (PanelText(rows, row) != PanelText(prompt, row)) return false;
    return true;
  }
  std::string script_;
};

TEST_F(StarMoveTest, TheRightButtonPicksTheStarUpAndPromptsForItsPlace) {
  RunResult result = Run(PickUp());
  EXPECT_TRUE(Prompting(result));
  EXPECT_TRUE(Shows(result.graphics, "move_prompt"));
  EXPECT_TRUE(result.pointer_shown);
  // The circle lies five pixels from the centre, so this square holds both it and the symbol.
  for (int y = 95; y <= 105; ++y)
    for (int x = 95; x <= 105; ++x)
      ASSERT_EQ(result.graphics.Get(x, y), 0) << "symbol and circle gone at " << x << "," << y;
}

// Distance is the step across plus the step down: 8,7 makes 15 and is accepted, 7,7 makes 14 and
// is refused. Measured in a straight line, 8,7 would be under 11 and fail. The cases cover
// different directions, so a lost sign would show.
TEST_F(StarMoveTest, PlacesCloserThanFifteenCityBlockUnitsToAnotherStarAreRefused) {
  struct Case {
    int dx, dy;
    bool accepted;
  };
  const Case cases[] = {{15, 0, true},   {0, -15, true}, {8, 7, true},   {-8, -7, true},
                        {-7, 8, true},   {14, 0, false}, {7, 7, false},  {0, 14, false},
                        {-7, -7, false}, {0, 0, false},  {1, -13, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    const int x = 300 + c.dx, y = 300 + c.dy;
    RunResult result = Run(PickUp() + Click(x, y));
    EXPECT_EQ(Prompting(result), !c.accepted);
    // A refusal is heard as well as seen, and an accepted place makes no sound.
    EXPECT_EQ(result.tones > 0, !c.accepted);
    EXPECT_TRUE(result.pointer_shown);
    if (c.accepted) {
      EXPECT_EQ(SavedPlace(kMover), (GalaxyPoint{x, y}));
    } else {
      // Still waiting: the next place that passes is taken.
      Run(PickUp() + Click(x, y) + Click(200, 200));
      EXPECT_EQ(SavedPlace(kMover), (GalaxyPoint{200, 200}));
    }
  }
}

// The area includes its edges: x from 10 to 490 and y from 10 to 470. The places inside are all
// far from other stars, so a refusal for distance cannot blur the result. Other buttons, and both
// pressed together, do not count.
TEST_F(StarMoveTest, OnlyLeftClicksInsideThePlacementAreaCount) {
  struct Case {
    int x, y;
    const char* button;
    bool accepted;
  };
  const Case cases[] = {
      {9, 240, "left", false},   {491, 240, "left", false},   {240, 9, "left", false},
      {240, 471, "left", false}, {600, 240, "left", false},   {200, 200, "right", false},
      {200, 200, "both", false}, {200, 200, "middle", false}, {10, 240, "left", true},
      {490, 240, "left", true},  {240, 10, "left", true},     {240, 470, "left", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + c.button);
    RunResult result = Run(PickUp() + Click(c.x, c.y, c.button));
    EXPECT_EQ(Prompting(result), !c.accepted);
    EXPECT_EQ(result.tones, 0) << "ignored without a sound";
    if (c.accepted) {
      EXPECT_EQ(SavedPlace(kMover), (GalaxyPoint{c.x, c.y}));
    }
  }
}

// The new place is only 3 units from the old one, so it would be refused if the star's own former
// position took part in the comparison.
TEST_F(StarMoveTest, TheMovedStarIsNeverComparedWithItself) {
  RunResult result = Run(PickUp() + Click(102, 99));
  EXPECT_FALSE(Prompting(result));
  EXPECT_EQ(result.tones, 0);
  EXPECT_EQ(SavedPlace(kMover), (GalaxyPoint{102, 99}));
}

// The move looks at the button's state and not at the moment it goes down. That is why a held
// button keeps sounding, and why dragging it to a permitted place is enough without a second
// click.
TEST_F(StarMoveTest, HoldingTheButtonOnARefusedPlaceBeepsOnEveryQuery) {
  RunResult quick = Run(PickUp() + Click(305, 305));
  RunResult held = Run(PickUp() + "move 305 305\npress left\nwait 1000\nrelease\n");
  EXPECT_GT(quick.tones, 0);
  // A ratio is used because the exact number of tones depends on how often the mouse is queried
  // while waiting.
  EXPECT_GT(held.tones, 10 * quick.tones);
  EXPECT_TRUE(Prompting(held));
  // Dragged on to a place that passes, the held button puts the star down.
  RunResult dragged = Run(PickUp() + "move 305 305\npress left\nwait 100\nmove 250 250\nrelease\n");
  EXPECT_FALSE(Prompting(dragged));
  EXPECT_EQ(SavedPlace(kMover), (GalaxyPoint{250, 250}));
}

// Covers what must be in order after the star is put down: panel, symbol, circle and pointer on
// the screen, then the record in the file.
TEST_F(StarMoveTest, AfterTheMoveTheSameStarIsSelectedCircledAndSaved) {
  RunResult result = Run(PickUp() + Click(200, 220));
  auto rows = ScreenRowsOf(result.graphics);
  EXPECT_EQ(PanelText(rows, 2), "Mover");
  EXPECT_EQ(PanelText(rows, 3), "Star:Blue");
  EXPECT_EQ(result.graphics.Get(200, 220), 9) << "drawn in its colour at the new place";
  EXPECT_EQ(result.graphics.Get(205, 220), 10) << "circled";
  EXPECT_EQ(result.graphics.Get(100, 100), 0) << "gone from the old place";
  EXPECT_TRUE(result.pointer_shown);

  // A click on the panel now edits the moved star.
  Run(PickUp() + Click(200, 220) + ClickRow(5) + ClickRow(6));
  // Called for its effect, not its result: it replays the edits with a save, so that Saved reads a
  // file containing them.
  SavedPlace(kMover);
  SaveImage saved = Saved();
  EXPECT_EQ(saved.StarFieldValue(kMover, StarField::StarX), 200);
  EXPECT_EQ(saved.StarFieldValue(kMover, StarField::StarY), 220);
  EXPECT_EQ(saved.StarFieldValue(kMover, StarField::PlanetType), 2);
  EXPECT_EQ(saved.StarRecordWordAt(kMover, 30), 71) << "written back whole";
  // The records are compared byte for byte from this star's offset to the next one's, so a write
  // that spills over into the neighbour is caught.
  EXPECT_EQ(
      std::vector<std::uint8_t>(saved.bytes().begin() + layout::StarRecordOffset(kOther),
                                saved.bytes().begin() + layout::StarRecordOffset(kOther + 1)),
      std::vector<std::uint8_t>(original.bytes().begin() + layout::StarRecordOffset(kOther),
                                original.bytes().begin() + layout::StarRecordOffset(kOther + 1)))
      << "the other star is not written";
}

// The place is the same as before, so the coordinates cannot show a write. The size 71 in word 28
// of the record does.
TEST_F(StarMoveTest, MovingWithoutAnEditStillMarksTheStar) {
  Run(PickUp() + Click(100, 100));  // put down where it was
  SavedPlace(kMover);
  EXPECT_EQ(Saved().StarRecordWordAt(kMover, 28), 71);
}

// A right click first selects the star under the pointer and then lifts it, so the earlier
// selection must lose its circle. If there is no star under the pointer, the current selection is
// lifted instead.
TEST_F(StarMoveTest, ARightClickOnAnotherStarSelectsAndPicksItUp) {
  RunResult result = Run(Click(300, 300) + PickUp() + Click(150, 150));
  EXPECT_EQ(PanelText(ScreenRowsOf(result.graphics), 2), "Mover");
  EXPECT_EQ(result.graphics.Get(305, 300), 0) << "the old selection's circle is erased";
  EXPECT_EQ(SavedPlace(kMover), (GalaxyPoint{150, 150}));
  // And on empty space it picks up the star already selected.
  Run(Click(300, 300) + Click(400, 100, "right") + Click(350, 350));
  EXPECT_EQ(SavedPlace(kOther), (GalaxyPoint{350, 350}));
}

// The move itself does not act on q, so the first session ends only because its input runs out.
// Once the star is down, the waiting key ends the second session, and the file stays unchanged
// because nothing was saved.
TEST_F(StarMoveTest, KeysTypedDuringTheMoveReachTheLoopAfterwards) {
  RunResult waiting = Run(PickUp() + "type q\n");
  EXPECT_EQ(waiting.end, RunEnd::InputExhausted);
  RunResult placed = Run(PickUp() + "type q\n" + Click(200, 200));
  EXPECT_EQ(placed.end, RunEnd::Quit);
  EXPECT_EQ(Saved().bytes(), original.bytes());
}

class MovePromptPictureTest : public SessionTest {};

// The other tests read single pixels and rows; this one compares the complete picture, including
// the map around the gap.
TEST_F(MovePromptPictureTest, APickedUpStarLeavesItsPlaceAndThePromptMatchesItsPicture) {
  WriteGalaxy(PictureGalaxy());
  auto image = Picture(Click(330, 150, "right"));
  ASSERT_TRUE(image);
  EXPECT_TRUE(test::MatchesGolden(*image, "move_prompt"));
}

class OddScaleMoveTest : public SessionTest {};

// With no second star there is nothing to be too close to. The scales are 4.8 across and 2.3 down,
// so pixel 250,240 is 100 + 240 / 4.8 = 150 and 100 + 230 / 2.3 = 200.
TEST_F(OddScaleMoveTest, ASingleStarGalaxyAcceptsEveryPlace) {
  StarSpec only;
  only.x = 200, only.y = 300, only.name = "Only";  // map 100..200 by 100..300
  WriteGalaxy({only});
  struct Case {
    int px, py, gx, gy;
  };
  for (Case c : {Case{490, 470, 200, 300}, Case{10, 10, 100, 100}, Case{250, 240, 150, 200}}) {
    Session(Click(490, 470, "right") + Click(c.px, c.py) + "type S\nkey Enter\n");
    SaveImage saved = Saved();
    EXPECT_EQ(saved.StarFieldValue(1, StarField::StarX), c.gx);
    EXPECT_EQ(saved.StarFieldValue(1, StarField::StarY), c.gy);
    // The next round again right-clicks pixel 490,470, which is where the star stands only if the
    // file has its first position.
    original.WriteTo(dir.path());
  }
}

// A star must be drawn from its stored whole-number place and not at the clicked pixel, or it
// would jump when the map is next drawn. At 2 pixels a unit an odd pixel falls between two places
// and makes the difference visible.
TEST_F(OddScaleMoveTest, TheSymbolLandsOnTheRoundedGalaxyPoint) {
  StarSpec a, b, mover;
  a.x = 0, a.y = 0, b.x = 240, b.y = 230;  // 2 pixels a unit both ways
  mover.x = 100, mover.y = 100, mover.name = "Mover";
  WriteGalaxy({a, b, mover});
  // Pixel 251 is galaxy 120.5, stored as 120 and drawn at pixel 250.
  RunResult result = Session(Click(210, 210, "right") + Click(251, 251));
  EXPECT_EQ(result.graphics.Get(250, 250), 14);
  EXPECT_EQ(result.graphics.Get(251, 251), 0);
  EXPECT_EQ(result.graphics.Get(255, 250), 10);
  // The session above did not save, so the star is still at 100,100, pixel 210,210, and the same
  // clicks can be repeated with a save.
  Session(Click(210, 210, "right") + Click(251, 251) + "type S\nkey Enter\n");
  EXPECT_EQ(Saved().StarFieldValue(3, StarField::StarX), 120);
  EXPECT_EQ(Saved().StarFieldValue(3, StarField::StarY), 120);
}

// The limit is 15 here too, in galaxy units: 7,7 is 14 from the first star and too close, 8,7 is
// 15 and allowed.
TEST(PlaceTooCloseTest, ComparesEveryOtherStarByCityBlockDistance) {
  qvs::Galaxy g;
  g.StarCount = 3;
  g.Star(StarField::StarX, 1) = 0, g.Star(StarField::StarY, 1) = 0;
  g.Star(StarField::StarX, 2) = -32768, g.Star(StarField::StarY, 2) = 32767;
  g.Star(StarField::StarX, 3) = 32767, g.Star(StarField::StarY, 3) = -32768;
  EXPECT_FALSE(PlaceTooClose(g, 1, {0, 0})) << "never itself";
  EXPECT_TRUE(PlaceTooClose(g, 2, {7, 7}));
  EXPECT_FALSE(PlaceTooClose(g, 2, {8, 7}));
  EXPECT_TRUE(PlaceTooClose(g, 1, {-32768, 32767 - 14}));
  EXPECT_FALSE(PlaceTooClose(g, 1, {-32768 + 15, 32767}));
  // The second star is 65535 away across and the third 65535 down. In 16 bits that difference
  // would wrap to -1 and look like a close neighbour.
  EXPECT_FALSE(PlaceTooClose(g, 1, {32767, 32767})) << "far from both extremes";
}

}  // namespace
}  // namespace qvs::test
