#pragma once
// Where the editing session draws things, for tests in any language that
// click on stars or panel rows: worked out by the map view's own code
// (FixMapScale, GalaxyToPixel, PixelToGalaxy) over a galaxy read by the
// program's own loader, never by a copy of its arithmetic. qvsedit-probe
// prints the same for the shell and browser tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "savegame/galaxy.h"
#include "pc/display.h"

namespace qvs::test {

// The galaxy of these stars, named "Star", every other field zero.
Galaxy GalaxyOf(const std::vector<GalaxyPoint>& stars);

// The scale the map view fixes for these stars.
MapScale ScaleOfStars(const std::vector<GalaxyPoint>& stars);

// A scale whose bounds are exactly these (each minimum at most 100 and
// each maximum at least 0, where the map view's bounds start): the scale
// of a galaxy with a star in each corner.
MapScale ScaleOfBounds(float min_x, float max_x, float min_y, float max_y);

// The galaxy of a save file as a session loads it (at most kMaxStars).
// Throws Failure for a file the program cannot read.
Galaxy LoadedGalaxy(const std::vector<std::uint8_t>& save_file);

// Where the map view draws each star of the galaxy: star s at [s - 1].
std::vector<PixelPoint> StarPixels(const Galaxy& galaxy);
// The sample galaxy's (qvsedit-sample's) star pixels.
std::vector<PixelPoint> SampleStarPixels();

// A pixel of the star area whose galaxy point lies at least `margin`
// city-block units from every star but `moved`: a place a move accepts
// when margin is at least the spacing it keeps. None when no pixel of the
// searched grid qualifies.
std::optional<PixelPoint> FreePlace(const Galaxy& galaxy, int moved, int margin);

// The pixel line in the middle of text row `row` (counted from 1): where
// a click picks a panel item.
int RowY(int row);

// "X Y", as a script's click and move take a point.
std::string ScriptPoint(PixelPoint pixel);

}  // namespace qvs::test
