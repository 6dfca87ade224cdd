#include "editor/choice_editors.h"

#include "editor/info_panel.h"
#include "editor/map_view.h"
#include "editor/pointer.h"
#include "editor/selection.h"
#include "screen/services.h"

namespace qvs {

namespace {

constexpr int kFirstEntryRow = 4;

// Tarrow (mineral class 6) is shown in the panel but never offered.
constexpr ChoiceMenu kMenus[] = {
    {StarColour, "New Star Color", 6, 10, "new color."},
    {PlanetType, "Pick New Type", 14, 19, "new type."},
    {Environment, "New Environment", 4, 19, "new type."},
    {Minerals, "New Minerals", 6, 19, "new type."},
};

void WriteAt(Pc& pc, int row, std::string_view text) {
  SetTextPosition(pc, row, kPanelColumn);
  WriteText(pc, text);
}

void WriteMenu(Program& program, const ChoiceMenu& menu) {
  Pc& pc = program.pc;
  ClearInfoArea(pc);
  WriteAt(pc, 2, menu.title);
  std::span<const std::string> names = NamesOfField(program.names, menu.field);
  for (int i = 0; i < menu.entries; ++i) {
    WriteAt(pc, kFirstEntryRow + i, NumberToText(i) + ") " + names[i]);
  }
  WriteAt(pc, menu.click_on_row, "Click on");
  WriteAt(pc, menu.click_on_row + 1, menu.second_prompt);
}

// Only the row counts: a left click at an entry's height chooses it
// wherever it lies across the screen.
int WaitForChoice(Program& program, const ChoiceMenu& menu) {
  LoopState& loop = program.loop;
  for (;;) {
    ReadPointer(program);
    if (loop.ButtonState != 1) continue;
    int row = 1 + loop.PointerY / 16;
    if (row >= kFirstEntryRow && row < kFirstEntryRow + menu.entries) return row - kFirstEntryRow;
  }
}

}  // namespace

const ChoiceMenu* ChoiceMenuForRow(int row) {
  for (const ChoiceMenu& menu : kMenus) {
    if (menu.field == row) return &menu;
  }
  return nullptr;
}

void RunChoiceEditor(Program& program) {
  const ChoiceMenu& menu = *ChoiceMenuForRow(program.loop.PanelRow);
  const int star = program.loop.SelectedStar;
  Galaxy& galaxy = program.galaxy;
  WriteMenu(program, menu);
  ShowPointer(program);
  galaxy.Star(menu.field, star) = static_cast<std::int16_t>(WaitForChoice(program, menu));
  if (menu.field == StarColour) {
    HidePointer(program);
    auto [px, py] = GalaxyToPixel(program.map, galaxy.Star(StarX, star), galaxy.Star(StarY, star));
    DrawStarSymbol(program.pc, px, py, StarSymbolColour(program.names, galaxy.Star(StarColour, star)));
    ShowPointer(program);
  }
  LeavePanelEditor(program);
}

}  // namespace qvs
