#pragma once
// Moving the selected star: picked up with the right button, put down with
// a left click on the map unless another star is too close.
#include "editor/editor_state.h"
#include "pc/pc.h"
#include "savegame/galaxy.h"
#include "savegame/name_tables.h"

namespace qvs {

inline constexpr int kMinimumSpacing = 15;  // city-block galaxy units

// True when another star than `moved` lies closer than the spacing to
// `place`.
bool PlaceTooClose(const Galaxy& galaxy, int moved, GalaxyPoint place);

// Entered with the panel drawn for the star, its circle erased and the
// pointer hidden. Ends with the star at its new place, circled, and the
// pointer shown; the caller redraws the panel.
void MoveSelectedStar(Pc& pc, const NameTables& names, const MapScale& map, Galaxy& galaxy,
                      int star);

}  // namespace qvs
