#pragma once
// Moving the selected star: picked up with the right button, put down with
// a left click on the map unless another star is too close.
#include "app/program.h"

namespace qvs {

inline constexpr int kMinimumSpacing = 15;  // city-block galaxy units

// True when another star than `moved` lies closer than the spacing to
// (gx, gy).
bool PlaceTooClose(const Galaxy& galaxy, int moved, int gx, int gy);

// Entered with the panel drawn for SelectedStar, its circle erased and the
// pointer hidden. Ends with the star at its new place, the pointer shown
// and ButtonState 0; the caller redraws the panel.
void MoveSelectedStar(Program& program);

}  // namespace qvs
