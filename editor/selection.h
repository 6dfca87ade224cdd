#pragma once
// The selected star on the map and in the panel: its circle, the panel
// redraw every editor and the move come back to, and the editors' common
// exit.
#include "app/program.h"

namespace qvs {

// Radius 5 round the star's pixel; colour 0 erases it.
void DrawSelectionCircle(Program& program, int star, int colour);

// Draws the circle and the panel for SelectedStar. After a right-button
// pick-up (ButtonState 2) it runs the star move and redraws again; it ends
// by showing the pointer and waiting for the button's release.
void RedrawPanelForSelectedStar(Program& program);

// The common exit of the panel editors: ButtonState 0 and the pointer
// hidden. The caller then redraws the panel.
void LeavePanelEditor(Program& program);

}  // namespace qvs
