#pragma once
// The selected star on the map and in the panel: its circle, the panel
// redraw every editor and the move come back to, and the editors' common
// exit.
#include "editor/editor_state.h"
#include "savegame/galaxy.h"
#include "savegame/name_tables.h"
#include "pc/pc.h"

namespace qvs {

// Round the star's pixel; colour 0 erases it.
void DrawSelectionCircle(Pc& pc, const MapScale& map, const Galaxy& galaxy, int star, int colour);

// What brought the loop to the redraw. A right-button click picks the star
// up: the move runs between the first drawing and a second one.
enum class PanelRedraw { AfterClick, AfterPickUp };

// Draws the circle and the panel for the star (and after a pick-up runs the
// move and draws them again, or, with no place to go, refuses it with the
// move's beep), then shows the pointer and waits for the
// button's release. Entered with the pointer hidden.
void RedrawPanelForSelectedStar(Pc& pc, const NameTables& names, const MapScale& map,
                                Galaxy& galaxy, int star, PanelRedraw why);

// The common exit of the panel editors: the pointer hidden. The caller
// then redraws the panel.
void LeavePanelEditor(Pc& pc);

}  // namespace qvs
