/*
 * Replays scripted mouse and key input that selects a star, opens a menu from its panel row and
 * picks an entry, then checks the final screen and the saved file. Each Session call runs its
 * script from the start, so a later state is reached by running a longer script. A save stays in
 * the test directory, so the original has to be written back before the next case.
 */
#include "editor/choice_editors.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/screen_layout.h"

#include "editor_test_support.h"

namespace qvs::test {
namespace {

class ChoiceEditorTest : public SessionTest {
 protected:
  // Alpha goes in after the corner stars and so becomes star 3, as kAlpha expects; a star inserted
  // before it would shift the saved-field checks to another record.
  void SetUp() override {
    StarSpec s;
    s.x = 100, s.y = 100, s.name = "Alpha";
    s.colour = 0, s.type = 4, s.env = 1, s.minerals = 6;  // Tarrow
    std::vector<StarSpec> stars = CornerStars();
    stars.push_back(s);
    WriteGalaxy(stars);
  }
  static constexpr int kAlpha = 3;
  // Select Alpha and open the menu of a panel row.
  static std::string Open(int panel_row) { return Click(100, 100) + ClickRow(panel_row); }
};

// Each menu's title, entries and prompt stand in the information area of
// its reference screen; every other row there is blank.
TEST_F(ChoiceEditorTest, EachMenuShowsItsTitleEntriesAndPrompt) {
  struct Case {
    int panel_row;
    const char* screen;  // tests/golden/text/SCREEN.txt
  };
  const Case cases[] = {{3, "star_colour_menu"},
                        {5, "planet_type_menu"},
                        {6, "environment_menu"},
                        {7, "minerals_menu"}};
  // The baseline has Alpha selected but no menu open, so any difference below the information area
  // comes from the menu.
  const Bitmap before = Session(Click(100, 100)).graphics;
  for (const Case& c : cases) {
    RunResult result = Session(Open(c.panel_row));
    EXPECT_TRUE(result.pointer_shown) << "the menu waits with the pointer shown";
    EXPECT_TRUE(Shows(result.graphics, c.screen));
    for (int y = kHelpBoxTop; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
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
  // An entry's value is its row less 4: colour row 5 stores 1 and type row 17 stores 13. The
  // ignored rows border the list, such as 3 and 10 around colours 0 to 5 on rows 4 to 9. The
  // clicks at y 72 do fall on entry row 5, so there the button alone must rule them out.
  const Case cases[] = {
      {"colour", 3, ClickRow(2) + ClickRow(3) + ClickRow(10) + ClickRow(11) + ClickRow(1),
       ClickRow(5), StarField::StarColour, 1, "Star:Red"},
      {"colour, other buttons", 3,
       Click(560, 72, "right") + Click(560, 72, "both") + Click(560, 72, "middle"), ClickRow(9),
       StarField::StarColour, 5, "Star:Purple"},
      {"type over the map", 5, ClickRow(18, 200) + ClickRow(19) + ClickRow(20) + ClickRow(3, 40),
       ClickRow(17, 200), StarField::PlanetType, 13, "Type:Terran"},
      {"environment", 6, ClickRow(8) + ClickRow(19), ClickRow(7, 5), StarField::Environment, 3,
       " Env:Gaia"},
      {"minerals: Tarrow is not offered", 7, ClickRow(10) + ClickRow(11), ClickRow(4),
       StarField::Minerals, 0, " Min:Ultra Poor"},
      {"the entry already set", 6, "", ClickRow(5), StarField::Environment, 1, " Env:Normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case saved its change, so without this the next one would start from an edited
    // star.
    original.WriteTo(dir.path());
    RunResult waiting = Session(Open(c.panel_row) + c.ignored);
    EXPECT_NE(PanelText(ScreenRowsOf(waiting.graphics), 2), "Alpha") << "the menu left early";

    RunResult chosen = Session(Open(c.panel_row) + c.ignored + c.choice);
    auto rows = ScreenRowsOf(chosen.graphics);
    EXPECT_EQ(PanelText(rows, 2), "Alpha");
    EXPECT_EQ(PanelText(rows, c.panel_row), c.shown);
    EXPECT_TRUE(chosen.pointer_shown);

    // The field alone proves nothing when the entry was already set, so the word at offset 28 is
    // checked too: writing a star back copies its size, here 50, to that place.
    Session(Open(c.panel_row) + c.ignored + c.choice + "type S\nkey Enter\n");
    SaveImage saved = Saved();
    EXPECT_EQ(saved.StarFieldValue(kAlpha, c.field), c.stored);
    EXPECT_EQ(saved.StarRecordWordAt(kAlpha, 28), 50) << "the star was written back";
  }
}

TEST_F(ChoiceEditorTest, ANewColourRedrawsTheSymbolAtOnce) {
  RunResult result = Session(Open(3) + ClickRow(8));  // 4) Blue
  // These are the twelve points whose x and y distances from the centre add up to 3, plus the
  // centre itself.
  const int symbol[][2] = {{100, 97},  {101, 98},  {102, 99}, {103, 100}, {102, 101},
                           {101, 102}, {100, 103}, {99, 102}, {98, 101},  {97, 100},
                           {98, 99},   {99, 98},   {100, 100}};
  for (auto [x, y] : symbol) EXPECT_EQ(result.graphics.Get(x, y), 9) << x << "," << y;
  EXPECT_EQ(result.graphics.Get(105, 100), 10) << "circled again by the panel redraw";
}

TEST_F(ChoiceEditorTest, KeysTypedWhileTheMenuIsUpWaitForTheLoop) {
  RunResult open = Session(Open(5) + "type q\n");
  EXPECT_EQ(open.end, RunEnd::InputExhausted) << "the menu does not read the keyboard";
  // The click on row 6 closes the menu, and the loop then finds the waiting q. The newly chosen
  // type is dropped with the session.
  RunResult chosen = Session(Open(5) + "type q\n" + ClickRow(6));
  EXPECT_EQ(chosen.end, RunEnd::Quit);
  EXPECT_EQ(Saved().bytes(), original.bytes()) << "Q ends without saving";
}

class ChoiceMenuPictureTest : public SessionTest {};

TEST_F(ChoiceMenuPictureTest, TheTypeMenuOverThePanelMatchesItsPicture) {
  WriteGalaxy(PictureGalaxy());
  auto image = Picture(Click(330, 150) + ClickRow(5));
  // Stops here when no picture was produced, since the next line dereferences it.
  ASSERT_TRUE(image);
  EXPECT_TRUE(test::MatchesGolden(*image, "choice_menu"));
}

}  // namespace
}  // namespace qvs::test
