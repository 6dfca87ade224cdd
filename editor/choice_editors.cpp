/*
 * Lets the user pick a star's colour, type, environment or minerals from a numbered menu drawn
 * over the information area. RunChoiceEditor writes the menu, polls the mouse until an entry's row
 * is clicked and stores that entry's number in the galaxy in memory. The rows written and the rows
 * accepted both start at kFirstEntryRow, so they must move together.
 */
#include "editor/choice_editors.h"

#include "editor/info_panel.h"
#include "editor/map_view.h"
#include "editor/pointer.h"
#include "editor/screen_layout.h"
#include "editor/selection.h"
#include "screen/services.h"

namespace qvs {

namespace {

constexpr int kFirstEntryRow = 4;

// Tarrow (mineral class 6) is shown in the panel but never offered.
constexpr ChoiceMenu kMenus[] = {
    {StarField::StarColour, "New Star Color", 6, 10, "new color."},
    {StarField::PlanetType, "Pick New Type", 14, 19, "new type."},
    {StarField::Environment, "New Environment", 4, 19, "new type."},
    {StarField::Minerals, "New Minerals", 6, 19, "new type."},
};

void WriteAt(Pc& pc, int row, std::string_view text) {
  SetTextPosition(pc, row, kPanelColumn);
  WriteText(pc, text);
}

void WriteMenu(Pc& pc, const NameTables& names, const ChoiceMenu& menu) {
  ClearInfoArea(pc);
  WriteAt(pc, 2, menu.title);
  std::span<const std::string> table = NamesOfField(names, FieldNumber(menu.field));
  for (int i = 0; i < menu.entries; ++i) {
    WriteAt(pc, kFirstEntryRow + i, NumberToText(i) + ") " + table[i]);
  }
  WriteAt(pc, menu.click_on_row, "Click on");
  WriteAt(pc, menu.click_on_row + 1, menu.second_prompt);
}

// Only the row counts: a left click at an entry's height chooses it
// wherever it lies across the screen.
int WaitForChoice(Pc& pc, const ChoiceMenu& menu) {
  for (;;) {
    const PointerReading click = ReadPointer(pc);
    if (click.buttons != 1) continue;
    // A click on row 6 gives 6 - 4 = 2, the third entry; a click above or below the list is
    // ignored and the wait goes on.
    const int row = click.Row();
    if (row >= kFirstEntryRow && row < kFirstEntryRow + menu.entries) return row - kFirstEntryRow;
  }
}

}  // namespace

const ChoiceMenu* ChoiceMenuForRow(int row) {
  for (const ChoiceMenu& menu : kMenus) {
    if (FieldNumber(menu.field) == row) return &menu;
  }
  return nullptr;
}

void RunChoiceEditor(Pc& pc, const NameTables& names, const MapScale& map, Galaxy& galaxy,
                     const ChoiceMenu& menu, int star) {
  WriteMenu(pc, names, menu);
  // PanelClick hid the pointer before the call; the choice needs it back, once the menu is
  // complete.
  ShowPointer(pc);
  galaxy.Star(menu.field, star) = static_cast<std::int16_t>(WaitForChoice(pc, menu));
  if (menu.field == StarField::StarColour) {
    // Of the four fields only the colour shows on the map, so the symbol is redrawn at once, with
    // the pointer hidden meanwhile.
    HidePointer(pc);
    DrawStarSymbol(pc, GalaxyToPixel(map, galaxy.Place(star)),
                   StarSymbolColour(names, galaxy.Star(StarField::StarColour, star)));
    ShowPointer(pc);
  }
  LeavePanelEditor(pc);
}

}  // namespace qvs
