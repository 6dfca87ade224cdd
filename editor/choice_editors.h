#pragma once
// The menus that change star colour, planet type, environment and
// minerals (panel rows 3, 5, 6 and 7).
#include "editor/editor_state.h"
#include "savegame/galaxy.h"
#include "savegame/name_tables.h"
#include "pc/pc.h"

namespace qvs {

struct ChoiceMenu {
  StarField field;  // its number is also the panel row
  const char* title;
  int entries;  // entries 0 to entries - 1 of the table are offered
  int click_on_row;
  const char* second_prompt;
};

// The menu of a panel row; nullptr for a row without one.
const ChoiceMenu* ChoiceMenuForRow(int row);

// Runs the menu for the star, stores the chosen entry and takes the common
// exit; the caller redraws the panel.
void RunChoiceEditor(Pc& pc, const NameTables& names, const MapScale& map, Galaxy& galaxy,
                     const ChoiceMenu& menu, int star);

}  // namespace qvs
