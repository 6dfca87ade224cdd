/*
 * Turns a clicked pixel into a star number. StarsUnderClick gathers the candidates, by drawn pixel
 * on very wide maps and otherwise by a window round the galaxy point; StarForClick then chooses
 * among them. No state is kept here, so stepping through overlapping stars needs the caller to
 * pass the last result back as `selected`.
 */
#include "editor/star_pick.h"

#include <algorithm>
#include <cstdlib>

#include "editor/map_view.h"

namespace qvs {

namespace {

constexpr int kPickRange = 4;  // strictly less than this, in galaxy units

// The largest half pixel, in galaxy units, whose rounding still lands
// within the window of the star drawn there.
constexpr double kWidestHalfPixel = kPickRange - 0.5;

bool HalfPixelFits(float scale) { return 0.5 / static_cast<double>(scale) < kWidestHalfPixel; }

}  // namespace

int FindStarNear(const Galaxy& galaxy, GalaxyPoint point) {
  for (int s = 1; s <= galaxy.StarCount; ++s) {
    const GalaxyPoint star = galaxy.Place(s);
    if (std::abs(point.x - star.x) < kPickRange && std::abs(point.y - star.y) < kPickRange) {
      return s;
    }
  }
  return -1;
}

bool PickWindowCoversEveryPixel(const MapScale& map) {
  return HalfPixelFits(map.ScaleX) && HalfPixelFits(map.ScaleY);
}

std::vector<int> StarsUnderClick(const MapScale& map, const Galaxy& galaxy, PixelPoint pixel) {
  std::vector<int> reached;
  if (!PickWindowCoversEveryPixel(map)) {
    for (int s = 1; s <= galaxy.StarCount; ++s) {
      if (GalaxyToPixel(map, galaxy.Place(s)) == pixel) reached.push_back(s);
    }
    if (!reached.empty()) return reached;
  }
  const GalaxyPoint point = PixelToGalaxy(map, pixel);
  for (int s = 1; s <= galaxy.StarCount; ++s) {
    const GalaxyPoint star = galaxy.Place(s);
    if (std::abs(point.x - star.x) < kPickRange && std::abs(point.y - star.y) < kPickRange) {
      reached.push_back(s);
    }
  }
  return reached;
}

int StarForClick(const MapScale& map, const Galaxy& galaxy, PixelPoint pixel, int selected,
                 bool pick_up) {
  const std::vector<int> reached = StarsUnderClick(map, galaxy, pixel);
  if (reached.empty()) return selected;
  const auto at = std::find(reached.begin(), reached.end(), selected);
  if (at == reached.end()) return reached.front();
  if (pick_up) return selected;
  // With stars 2, 5 and 9 reached, 5 selected gives 9 and 9 selected wraps to 2; a lone star gives
  // itself.
  return std::next(at) == reached.end() ? reached.front() : *std::next(at);
}

}  // namespace qvs
