#pragma once
// Where the map view draws the stars of the sample galaxy, for scripts
// that click on them.
#include <string>
#include <vector>

#include "pc/display.h"

namespace qvs::test {

// Pixel of star s at [s - 1].
std::vector<PixelPoint> SampleStarPixels();

// "X Y", as a script's click and move take a point.
std::string ScriptPoint(PixelPoint pixel);

}  // namespace qvs::test
