#pragma once
// The map scale the map view fixes, worked out again for tests that need
// to know where a star is drawn or which star a pixel hits: the star
// area's size over the galaxy's span, the span found from the map view's
// starting bounds outward.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/map_view.h"
#include "editor/screen_layout.h"
#include "pc/display.h"
#include "savegame/galaxy.h"
#include "savegame/sample_galaxy.h"
#include "savegame/save_image.h"

namespace qvs::test {

inline constexpr float kStarAreaWidth = kStarAreaRight - kStarAreaLeft;
inline constexpr float kStarAreaHeight = kStarAreaBottom - kStarAreaTop;

inline MapScale ScaleOfBounds(float min_x, float max_x, float min_y, float max_y) {
  MapScale map;
  map.MapMinX = min_x, map.MapMaxX = max_x, map.MapMinY = min_y, map.MapMaxY = max_y;
  map.ScaleX = kStarAreaWidth / (max_x - min_x);
  map.ScaleY = kStarAreaHeight / (max_y - min_y);
  return map;
}

// For a galaxy of these stars. A span of zero gives an infinite scale; the
// program refuses such a map, so a caller must check the bounds first.
inline MapScale ScaleOfStars(const std::vector<GalaxyPoint>& stars) {
  MapScale start;
  for (const GalaxyPoint& star : stars) {
    start.MapMaxX = std::max(start.MapMaxX, static_cast<float>(star.x));
    start.MapMinX = std::min(start.MapMinX, static_cast<float>(star.x));
    start.MapMaxY = std::max(start.MapMaxY, static_cast<float>(star.y));
    start.MapMinY = std::min(start.MapMinY, static_cast<float>(star.y));
  }
  return ScaleOfBounds(start.MapMinX, start.MapMaxX, start.MapMinY, start.MapMaxY);
}

// Where the map view draws the sample galaxy's stars, for scripts that
// click on them: star s at [s - 1].
inline std::vector<PixelPoint> SampleStarPixels() {
  SaveImage image(0);
  image.bytes() = MakeSampleSaveFile();
  std::vector<GalaxyPoint> stars;
  for (int s = 1; s <= image.StarCount(); ++s)
    stars.push_back({image.StarFieldValue(s, StarField::StarX), image.StarFieldValue(s, StarField::StarY)});
  const MapScale map = ScaleOfStars(stars);
  std::vector<PixelPoint> pixels;
  for (const GalaxyPoint& star : stars) pixels.push_back(GalaxyToPixel(map, star));
  return pixels;
}

// "X Y", as a script's click and move take a point.
inline std::string ScriptPoint(PixelPoint pixel) {
  return std::to_string(pixel.x) + " " + std::to_string(pixel.y);
}

}  // namespace qvs::test
