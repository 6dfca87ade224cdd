/*
 * Each test builds a script of clicks and keys, runs it as a whole editor session and checks the
 * final screen, how the session ended or the saved file. The fixture writes a galaxy in which the
 * star Alpha sits apart at a known place, and its Open() gives the script prefix that selects
 * Alpha and brings up one menu. A session carries no screen state to the next, so a test that
 * needs a later moment repeats the clicks and adds to them. Only the written galaxy is shared, so
 * a case that saves must have it restored before the next.
 */
#include "editor/choice_editors.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor_test_support.h"

namespace qvs::edtest {
namespace {

class ChoiceEditorTest : public SessionTest {
 protected:
  void SetUp() override {
    StarSpec s;
    s.x = 100, s.y = 100, s.name = "Alpha";
    // The minerals value lies outside the menu's entries 0 to 5, so the minerals case starts from
    // a value that cannot be picked again. The environment is 1, which the case for the entry
    // already set relies on.
    s.colour = 0, s.type = 4, s.env = 1, s.minerals = 6;  // Tarrow
    std::vector<StarSpec> stars = CornerStars();
    stars.push_back(s);
    WriteGalaxy(stars);
  }
  // Index used to read Alpha back from the save. Alpha is appended behind the corner stars, so
  // this must follow their number.
  static constexpr int kAlpha = 3;
  // Select Alpha and open the menu of a panel row.
  static std::string Open(int panel_row) { return Click(100, 100) + ClickRow(panel_row); }
};

using Rows = std::map<int, std::string>;

TEST_F(ChoiceEditorTest, EachMenuShowsItsTitleEntriesAndPrompt) {
  struct Case {
    int panel_row;
    Rows rows;  // every other row of the information area is blank
  };
  const Case cases[] = {
      {3,
       {{2, "New Star Color"}, {4, " 0) Yellow"}, {5, " 1) Red"}, {6, " 2) Green"},
        {7, " 3) White"}, {8, " 4) Blue"}, {9, " 5) Purple"}, {10, "Click on"},
        {11, "new color."}}},
      {5,
       {{2, "Pick New Type"}, {4, " 0) No Planets"}, {5, " 1) Radiated"}, {6, " 2) Toxic"},
        {7, " 3) Inferno"}, {8, " 4) Dead"}, {9, " 5) Tundra"}, {10, " 6) Barren"},
        {11, " 7) Minimal"}, {12, " 8) Desert"}, {13, " 9) Steppe"}, {14, " 10) Arid"},
        {15, " 11) Ocean"}, {16, " 12) Jungle"}, {17, " 13) Terran"}, {19, "Click on"},
        {20, "new type."}}},
      {6,
       {{2, "New Environment"}, {4, " 0) Hostile"}, {5, " 1) Normal"}, {6, " 2) Fertile"},
        {7, " 3) Gaia"}, {19, "Click on"}, {20, "new type."}}},
      {7,
       {{2, "New Minerals"}, {4, " 0) Ultra Poor"}, {5, " 1) Poor"}, {6, " 2) Regular"},
        {7, " 3) Artifacts"}, {8, " 4) Rich"}, {9, " 5) Ultra Rich"}, {19, "Click on"},
        {20, "new type."}}},
  };
  // Alpha is selected but no menu is open here, so a pixel that differs later was changed by
  // opening the menu.
  const Bitmap before = Session(Click(100, 100)).graphics;
  for (const Case& c : cases) {
    RunResult result = Session(Open(c.panel_row));
    EXPECT_TRUE(result.pointer_shown) << "the menu waits with the pointer shown";
    auto rows = ScreenRowsOf(result.graphics);
    // Rows missing from the table must read blank, which also catches panel text left behind by
    // the menu.
    for (int row = 2; row <= 20; ++row) {  // row 1 holds the frame's top edge
      auto want = c.rows.find(row);
      EXPECT_EQ(PanelText(rows, row), want == c.rows.end() ? "" : want->second)
          << "menu of row " << c.panel_row << ", row " << row;
    }
    // Rows are 16 pixels high and counted from 1, so row 20 ends at y 319. ASSERT stops the test
    // at the first wrong pixel instead of reporting up to 102400 of them.
    for (int y = 320; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(result.graphics.Get(x, y), before.Get(x, y)) << "help box and map below row 20";
  }
}

TEST_F(ChoiceEditorTest, OnlyALeftClickOnAnEntryRowChoosesWhereverItIsAcross) {
  struct Case {
    const char* what;
    int panel_row;
    std::string ignored;  // clicks that leave the menu up
    std::string choice;
    StarField field;
    int stored;
    std::string shown;
  };
  // An entry's stored number is its row minus 4: a click on row 17 stores 13, Terran. The clicks
  // at y 72 fall in row 5 (72 / 16 = 4, counted from 1), an entry row, so only their button can
  // make the menu ignore them.
  const Case cases[] = {
      {"colour", 3, ClickRow(2) + ClickRow(3) + ClickRow(10) + ClickRow(11) + ClickRow(1),
       ClickRow(5), StarField::StarColour, 1, "Star:Red"},
      {"colour, other buttons", 3,
       Click(560, 72, "right") + Click(560, 72, "both") + Click(560, 72, "middle"), ClickRow(9),
       StarField::StarColour, 5, "Star:Purple"},
      {"type over the map", 5, ClickRow(18, 200) + ClickRow(19) + ClickRow(20) + ClickRow(3, 40),
       ClickRow(17, 200), StarField::PlanetType, 13, "Type:Terran"},
      {"environment", 6, ClickRow(8) + ClickRow(19), ClickRow(7, 5), StarField::Environment, 3, " Env:Gaia"},
      {"minerals: Tarrow is not offered", 7, ClickRow(10) + ClickRow(11), ClickRow(4),
       StarField::Minerals, 0, " Min:Ultra Poor"},
      {"the entry already set", 6, "", ClickRow(5), StarField::Environment, 1, " Env:Normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last session of each case saves, so the starting values are put back first.
    original.WriteTo(dir.path());
    // Row 2 shows the star's name in the panel but the title in a menu, which tells the two apart.
    RunResult waiting = Session(Open(c.panel_row) + c.ignored);
    EXPECT_NE(PanelText(ScreenRowsOf(waiting.graphics), 2), "Alpha") << "the menu left early";

    RunResult chosen = Session(Open(c.panel_row) + c.ignored + c.choice);
    auto rows = ScreenRowsOf(chosen.graphics);
    EXPECT_EQ(PanelText(rows, 2), "Alpha");
    EXPECT_EQ(PanelText(rows, c.panel_row), c.shown);
    EXPECT_TRUE(chosen.pointer_shown);

    // The same clicks again, now followed by the save, because the session above ends without
    // writing the file.
    Session(Open(c.panel_row) + c.ignored + c.choice + "type S\nkey Enter\n");
    SaveImage saved = Saved();
    EXPECT_EQ(saved.StarFieldValue(kAlpha, c.field), c.stored);
    EXPECT_EQ(saved.StarRecordWordAt(kAlpha, 28), 50) << "the star was written back";
  }
}

TEST_F(ChoiceEditorTest, ANewColourRedrawsTheSymbolAtOnce) {
  RunResult result = Session(Open(3) + ClickRow(8));  // 4) Blue
  // The twelve points at distance 3 from the star, counted as |dx| + |dy|, and its centre.
  const int symbol[][2] = {{100, 97}, {101, 98}, {102, 99}, {103, 100}, {102, 101},
                           {101, 102}, {100, 103}, {99, 102}, {98, 101}, {97, 100},
                           {98, 99},  {99, 98},   {100, 100}};
  for (auto [x, y] : symbol) EXPECT_EQ(result.graphics.Get(x, y), 9) << x << "," << y;
  EXPECT_EQ(result.graphics.Get(105, 100), 10) << "circled again by the panel redraw";
}

TEST_F(ChoiceEditorTest, KeysTypedWhileTheMenuIsUpWaitForTheLoop) {
  RunResult open = Session(Open(5) + "type q\n");
  EXPECT_EQ(open.end, RunEnd::InputExhausted) << "the menu does not read the keyboard";
  // Row 6 picks type 2 while the file holds 4, so unchanged bytes also show that the choice was
  // not saved. The q typed before the click ends the session once the menu is gone.
  RunResult chosen = Session(Open(5) + "type q\n" + ClickRow(6));
  EXPECT_EQ(chosen.end, RunEnd::Quit);
  EXPECT_EQ(Saved().bytes(), original.bytes()) << "Q ends without saving";
}

}  // namespace
}  // namespace qvs::edtest
