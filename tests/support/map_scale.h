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

// The map view's bounds for these stars, its starting bounds widened
// over each, before any scale is worked out.
inline MapScale BoundsOfStars(const std::vector<GalaxyPoint>& stars) {
  MapScale bounds;
  for (const GalaxyPoint& star : stars) {
    bounds.MapMaxX = std::max(bounds.MapMaxX, static_cast<float>(star.x));
    bounds.MapMinX = std::min(bounds.MapMinX, static_cast<float>(star.x));
    bounds.MapMaxY = std::max(bounds.MapMaxY, static_cast<float>(star.y));
    bounds.MapMinY = std::min(bounds.MapMinY, static_cast<float>(star.y));
  }
  return bounds;
}

// The program refuses a map that spans no width or height.
inline bool SpansNoArea(const MapScale& bounds) {
  return bounds.MapMaxX == bounds.MapMinX || bounds.MapMaxY == bounds.MapMinY;
}

// For a galaxy of these stars. A span of zero would divide by zero; the
// program refuses such a map, so a caller that may meet one checks
// SpansNoArea(BoundsOfStars(stars)) first.
inline MapScale ScaleOfStars(const std::vector<GalaxyPoint>& stars) {
  const MapScale bounds = BoundsOfStars(stars);
  return ScaleOfBounds(bounds.MapMinX, bounds.MapMaxX, bounds.MapMinY, bounds.MapMaxY);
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
