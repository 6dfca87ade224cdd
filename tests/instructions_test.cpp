/*
 * Runs the program on short key scripts and checks its instructions page: what stands on the
 * screen and which keys leave it. The expected screen is built once from the line table and
 * compared with the rows a run ends on. How the run ended tells whether the program was still
 * waiting for a key or had quit from the menu.
 */
#include <gtest/gtest.h>

#include <string>

#include "app_test_support.h"

namespace qvs::apptest {
namespace {

// The instructions as they must read, line by line.
constexpr const char* kLines[23] = {
    "Instructions for use of QVSEDIT (Quelvast v1.2 or higher):",
    "",
    "1) Copy QVSEDIT.EXE to the working directory for Quelvast",
    "2) Start a game of Quelvast and then select Game and Quit",
    "3) Quit the game totally, then run QVSEDIT by typing QVSEDIT.",
    "4) You will be shown a map of the galaxy for the game you have",
    "   started.  This is the game that you will play when you choose",
    "   the 'continue' option from the title screen.",
    "5) Use the mouse to put the arrow on a star and click the left",
    "   mouse button.  The relevant statistics for that planet will",
    "   pop up on the information window to the right of the map.",
    "6) Position the mouse cursor arrow on the information item you",
    "   want to change and click the left mouse button.",
    "   Use the mouse to select from menus, but type in new numbers",
    "   for things such as population, number of factories (Ind.), or",
    "   planet base size.",
    "7) Position the cursor on a star and click the right mouse button",
    "   to 'pick up' the star.  Place it anywhere on the map (but not",
    "   too close to another star) by positioning the mouse cursor ",
    "   where you want the planet, and clicking the left mouse button.",
    "8) Type Q to abort the entire editing session and return to DOS.",
    "9) Type S to save the changes to your 'continue' game and quit to DOS.",
    "                      Hit ENTER key.",
};

Screen InstructionsScreen() {
  Screen rows;
  rows[1] = At(23, "Type number for what you want to do.");
  // Line i goes to row i + 2: the first to row 2, the last (i = 22) to row 24. Trimming drops the
  // blank that ends kLines[18], so the scroll test compares the first 62 characters of row 20
  // untrimmed, the line's full length with its blank.
  for (int i = 0; i < 23; ++i) rows[i + 2] = TrimRight(kLines[i]);
  return rows;
}

class InstructionsTest : public ScriptRun {};

// Written below the menu, the lines scroll it up: only its last line is
// left, on row 1, and row 25 is never written.
TEST_F(InstructionsTest, ScrollTheMenuUpToItsLastLine) {
  RunResult result = Run("key 1\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_EQ(RowsOf(result.text), InstructionsScreen());
  // The trailing blank of line 19 is written, not just left over.
  EXPECT_EQ(result.text.RowText(20).substr(0, 62), kLines[18]);
}

TEST_F(InstructionsTest, IgnoreEveryKeyButEnter) {
  // The a goes to the menu, before the first 1 opens the page. The later 1 and 5 are menu choices,
  // and must do nothing here.
  RunResult result = Run(
      "key a\nkey 1\nkey 5\nkey 1\nkey Escape\nkey Space\nkey Backspace\nkey F1\nkey F10\n"
      "key Up\nkey Down\nkey Left\nkey Right\nkey PageDown\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_EQ(RowsOf(result.text), InstructionsScreen());
}

TEST_F(InstructionsTest, EndOnEnterBackToTheMenu) {
  RunResult result = Run("key 1\nkey x\nkey F2\nkey Enter\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_EQ(RowsOf(result.text), MenuScreen());
}

TEST_F(InstructionsTest, EndAtOnceOnAnEnterTypedAhead) {
  // The Enter waits in the buffer while the lines are written.
  RunResult result = Run("burst 1 Enter\nkey 5\n");
  // The 5 quits only from the menu. Had the early Enter been lost, the page would have ignored the
  // 5 and the run would end as InputExhausted.
  EXPECT_EQ(result.end, RunEnd::Quit);
  // Without the 5 the menu stays up to be compared.
  RunResult standing = Run("burst 1 Enter\n");
  EXPECT_EQ(RowsOf(standing.text), MenuScreen());
}

TEST_F(InstructionsTest, ShowTheSameOnASecondVisit) {
  // The second 1 needs the menu back.
  RunResult result = Run("key 1\nkey Enter\nkey 1\n");
  EXPECT_EQ(RowsOf(result.text), InstructionsScreen());
}

}  // namespace
}  // namespace qvs::apptest
