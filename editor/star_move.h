#pragma once
// Moving the selected star: picked up with the right button, put down with
// a left click on the map unless another star is too close. A star with
// no place to go is not picked up, and Escape puts a picked-up star back,
// so a move never holds the player where Q and S cannot be reached.
#include "editor/editor_state.h"
#include "savegame/galaxy.h"
#include "savegame/name_tables.h"
#include "pc/pc.h"

namespace qvs {

inline constexpr int kMinimumSpacing = 15;  // city-block galaxy units

// True when another star than `moved` lies closer than the spacing to
// `place`.
bool PlaceTooClose(const Galaxy& galaxy, int moved, GalaxyPoint place);

// Whether some pixel of the placement area reads back as a place that is
// not too close for `moved`.
bool SomePlaceAccepts(const MapScale& map, const Galaxy& galaxy, int moved);

// The refusal of a place, or of a pick-up with no place to go.
void PlayRefusal(Pc& pc);

// Entered with the panel drawn for the star, its circle erased and the
// pointer hidden. Ends with the star at its new place, or with Escape
// back at its old one unmarked by the move, circled, and the pointer
// shown; the caller redraws the panel.
void MoveSelectedStar(Pc& pc, const NameTables& names, const MapScale& map, Galaxy& galaxy,
                      int star);

}  // namespace qvs
