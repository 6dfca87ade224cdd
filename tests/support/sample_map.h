#pragma once
// Where the map view draws the stars of the sample galaxy, for scripts
// that click on them.
#include <string>
#include <utility>
#include <vector>

namespace qvs::test {

// Pixel of star s at [s - 1].
std::vector<std::pair<int, int>> SampleStarPixels();

// "X Y", as a script's click and move take a point.
std::string ScriptPoint(std::pair<int, int> pixel);

}  // namespace qvs::test
