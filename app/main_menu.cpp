#include "app/main_menu.h"

#include <optional>
#include <string>

#include "editor/editing_session.h"
#include "reserve/add_to_reserve.h"
#include "savegame/journal.h"
#include "screen/services.h"
#include "base/ends.h"

namespace qvs {

namespace {

struct MenuLine {
  int row;
  int col;
  const char* text;
};

constexpr MenuLine kMenu[] = {
    {5, 30, "Quelvast Editor"},
    {8, 25, "1) Instructions on Editor"},
    {9, 25, "2) Begin Editing session"},
    {10, 25, "3) Add money to planetary reserve."},
    {11, 25, "4) This program brought to you by..."},
    {12, 25, "5) Quit to DOS"},
    {13, 23, "Type number for what you want to do."},
};

void DrawMenu(Pc& pc) {
  ClearScreen(pc);
  // Each line ends with EndLine, which leaves the position at row 14,
  // column 1, where the instructions go on writing.
  for (const MenuLine& line : kMenu) {
    SetTextPosition(pc, line.row, line.col);
    WriteText(pc, line.text);
    EndLine(pc);
  }
}

// The key is compared as text, so an extended key (a zero byte first) and
// no key at all sort below "1" and are dropped like any other.
std::string WaitForMenuKey(Pc& pc) {
  pc.status.menu_waiting = true;
  for (;;) {
    std::string key = ReadKey(pc);
    if (key >= "1" && key <= "5") {
      pc.status.menu_waiting = false;
      return key;
    }
  }
}

// The folder may have changed while the menu waited (a folder dropped on
// the window), and another run may have been cut off there since the
// start: its file is settled as at a start before it is opened.
void SettleJournal(Program& program) {
  if (std::optional<std::string> note = RecoverInterruptedSave(program.files);
      note && program.options.on_note)
    program.options.on_note(*note);
}

}  // namespace

void MainMenu(Program& program) {
  for (;;) {
    DrawMenu(program.pc);
    std::string key = WaitForMenuKey(program.pc);
    if (key == "5") {
      throw ProgramEnded{EndKind::Quit};
    } else if (key == "4") {
      ShowCredits(program.pc);
    } else if (key == "3") {
      SettleJournal(program);
      AddToReserve(program.pc, program.files, program.options.writes);
    } else if (key == "1") {
      ShowInstructions(program.pc);
    } else {
      SettleJournal(program);
      RunEditingSession(program.pc, program.files, program.names, program.options.writes);
    }
  }
}

}  // namespace qvs
