/*
 * Prints the fixed help text below whatever the screen already holds and keeps it there until
 * Enter is read. Control then returns to MainMenu, which draws its menu afresh on a cleared
 * screen.
 */
#include "app/main_menu.h"
#include "screen/services.h"

namespace qvs {

namespace {

// One entry per screen row, with an empty string for a blank row. The last entry names the key
// that ends the wait, so it has to agree with kEnter.
constexpr const char* kInstructions[] = {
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

// ReadKey returns text, so Enter is compared as a one-character string holding code 13; an empty
// result, when no key waits, does not match and the loop reads again.
constexpr char kEnter = 13;

}  // namespace

// Written on below the menu, without clearing: the text screen scrolls the
// menu up out of the way.
void ShowInstructions(Pc& pc) {
  for (const char* line : kInstructions) {
    WriteText(pc, line);
    EndLine(pc);
  }
  // Keys typed ahead are read like new ones, so an early Enter counts.
  while (ReadKey(pc) != std::string(1, kEnter)) {
  }
}

}  // namespace qvs
