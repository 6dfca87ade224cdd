#pragma once
// Which star a click on the map selects. The first star within 3 galaxy
// units of the clicked point, in table order, as ever; beyond that, two
// ways out of places no click could reach: on a map so wide that a pixel
// spans more than that window, the star drawn at the clicked pixel comes
// first, and a click again on the selected star goes on to the next star
// the click reaches, so stars drawn on one spot can all be had.
#include <vector>

#include "editor/editor_state.h"
#include "savegame/galaxy.h"
#include "pc/display.h"

namespace qvs {

// The first star within 3 galaxy units of the point in both directions, in
// table order; -1 when there is none.
int FindStarNear(const Galaxy& galaxy, GalaxyPoint point);

// False when half a pixel spans 3.5 galaxy units or more on either axis
// (a map more than about 3,360 units across or 3,220 down): a star's own
// pixel may then read back as a point whose window misses the star.
bool PickWindowCoversEveryPixel(const MapScale& map);

// The stars a click at `pixel` reaches, in table order, the order clicks
// there go through them: where the window leaves pixels out, the stars
// drawn at the pixel itself if there are any; else the stars within the
// window of the pixel's galaxy point.
std::vector<int> StarsUnderClick(const MapScale& map, const Galaxy& galaxy, PixelPoint pixel);

// The star selected after a click at `pixel` with `selected` (-1 for none)
// selected before. A click reaching no star keeps the selection; one not
// reaching the selected star takes the first it reaches. One reaching it
// picks it up (`pick_up`) or, a left click, goes on to the next star it
// reaches, round to the first.
int StarForClick(const MapScale& map, const Galaxy& galaxy, PixelPoint pixel, int selected,
                 bool pick_up);

}  // namespace qvs
