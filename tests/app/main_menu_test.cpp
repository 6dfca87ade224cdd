/*
 * Runs key scripts against the main menu and checks how each run ended, what the text screen shows
 * and where the text position stands. A script that runs out while the menu waits ends as
 * InputExhausted, which is how the tests tell a waiting menu from one that quit. The parameterised
 * suites cover ignored keys and the return from other screens. The last tests cover key 2 without
 * VGA or without a save file.
 */
#include <string>

#include <gtest/gtest.h>

#include "savegame/save_image.h"
#include "hosts/images/screen_image.h"

#include "app_test_support.h"
#include "support/golden.h"
#include "support/input_queue_host.h"

namespace qvs::test {
namespace {

class MainMenuTest : public ScriptRun {};

TEST_F(MainMenuTest, StandsAndLeavesThePositionUnderItsLastLine) {
  // An empty script stops the run at the first wait for a key, with the menu just drawn.
  RunResult result = Run("");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_EQ(result.mode, ScreenMode::Text);
  EXPECT_TRUE(Shows(result.text, "main_menu"));
  EXPECT_EQ(result.text.Row(), 14);
  EXPECT_EQ(result.text.Col(), 1);
}

TEST_F(MainMenuTest, MatchesItsPicture) {
  RunResult result = Run("");
  test::InputQueueHost host;
  Pc pc(host);
  // RenderScreen draws a whole Pc, so the text left by the run is put into a new one with a host
  // of its own.
  pc.text = result.text;
  EXPECT_TRUE(test::MatchesGolden(RenderScreen(pc), "main_menu"));
}

class MenuIgnoresKey : public MainMenuTest, public ::testing::WithParamInterface<const char*> {};

// The row is checked as well, since an echoed key or a new line could move the position even where
// the screen looks the same.
TEST_P(MenuIgnoresKey, AndGoesOnWaiting) {
  RunResult result = Run(std::string("key ") + GetParam() + "\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_TRUE(Shows(result.text, "main_menu"));
  EXPECT_EQ(result.text.Row(), 14);
}

// Leaves out 1 to 5, the keys the menu acts on; "0" and "6" lie just outside that range.
INSTANTIATE_TEST_SUITE_P(Keys, MenuIgnoresKey,
                         ::testing::Values("0", "6", "9", "a", "Q", "!", "Space", "Enter", "Escape",
                                           "Backspace", "Tab", "F1", "F5", "F10", "F12", "Up",
                                           "Down", "Left", "Right", "Home", "Delete"));

// The closing 5 proves that the menu still reads keys after the ignored ones.
TEST_F(MainMenuTest, IgnoredKeysLeaveTheMenuWorking) {
  RunResult result = Run("key 0\nkey F1\nkey Up\nkey 6\nkey 5\n");
  EXPECT_EQ(result.end, RunEnd::Quit);
}

TEST_F(MainMenuTest, KeyFiveQuitsOnAClearedTextScreen) {
  RunResult result = Run("key 5\n");
  EXPECT_EQ(result.end, RunEnd::Quit);
  EXPECT_EQ(result.mode, ScreenMode::Text);
  // A default Screen has only empty rows, so nothing of the menu may be left behind.
  EXPECT_EQ(RowsOf(result.text), Screen{});
  EXPECT_FALSE(result.pointer_shown);
  EXPECT_NE(result.report.find("end: quit"), std::string::npos);
}

// Each screen reached from the menu comes back to a freshly drawn menu,
// with nothing of itself left over.
struct RoundTrip {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  const char* script;
};

class MenuAfterScreen : public MainMenuTest, public ::testing::WithParamInterface<RoundTrip> {};

// The save with a reserve of 250 is written before the run, so that the scripts pressing 3 find a
// file. The position is checked too: a menu drawn below leftovers would not end at row 14, column
// 1.
TEST_P(MenuAfterScreen, IsDrawnAgainOnAClearedScreen) {
  SaveImage image;
  image.SetReserve(250);
  image.WriteTo(dir.path());
  RunResult result = Run(GetParam().script);
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_TRUE(Shows(result.text, "main_menu"));
  EXPECT_EQ(result.text.Row(), 14);
  EXPECT_EQ(result.text.Col(), 1);
}

// AllInTurn chains the three screens and opens the instructions twice, which shows that one visit
// does not spoil the next.
INSTANTIATE_TEST_SUITE_P(
    Screens, MenuAfterScreen,
    ::testing::Values(RoundTrip{"Instructions", "key 1\nkey Enter\n"},
                      RoundTrip{"Credits", "key 4\nkey x\n"},
                      RoundTrip{"Reserve", "key 3\ntype 10\nkey Enter\nkey Enter\n"},
                      RoundTrip{"AllInTurn",
                                // The wait outlasts the reserve tool's pause.
                                "key 1\nkey Enter\nkey 3\nkey Enter\nwait 2100\nkey Enter\nkey 4\n"
                                "key F1\nkey 1\nkey Enter\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, KeyTwoWithoutVgaShowsTheErrorLinesAndDropsKeysTypedBefore) {
  // x and y arrive with the 2, before the lines stand: they must not end it.
  RunResult waiting = Run("burst 2 x y\n", /*vga=*/false);
  // InputExhausted rather than Error shows that x and y were dropped and the error lines still
  // wait for a key.
  EXPECT_EQ(waiting.end, RunEnd::InputExhausted);
  EXPECT_EQ(waiting.mode, ScreenMode::Text);
  EXPECT_TRUE(Shows(waiting.text, "error_exit"));
  // With no save file there either, ending in the display error rather than as MissingFile shows
  // that the display is checked first.
  EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));

  // The same start with one more key, pressed once the lines stand. Up is an extended key, so the
  // wait accepts more than characters.
  RunResult ended = Run("burst 2 x y\nkey Up\n", /*vga=*/false);
  EXPECT_EQ(ended.end, RunEnd::Error);
  EXPECT_TRUE(Shows(ended.text, "error_exit"));
  EXPECT_NE(ended.report.find("end: error"), std::string::npos);
  EXPECT_EQ(ended.error, "qvsedit-run: display has no 640x480 16-colour mode");
}

// Visits the instructions and the credits and then quits, none of which may need the graphics
// mode.
TEST_F(MainMenuTest, KeysOtherThanTwoWorkWithoutVga) {
  RunResult result = Run("key 1\nkey Enter\nkey 4\nkey x\nkey 5\n", /*vga=*/false);
  EXPECT_EQ(result.end, RunEnd::Quit);
}

// VGA is left at its default here, so the run gets past the display check and ends on the missing
// file, back in text mode.
TEST_F(MainMenuTest, KeyTwoWithoutSaveFileEndsWithTheMissingFileLine) {
  RunResult result = Run("key 2\n");
  EXPECT_EQ(result.end, RunEnd::MissingFile);
  EXPECT_EQ(result.mode, ScreenMode::Text);
  EXPECT_TRUE(Shows(result.text, "missing_file"));
}

}  // namespace
}  // namespace qvs::test
