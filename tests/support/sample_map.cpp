/*
 * Works out where the sample galaxy's stars appear on the map and formats such points for scripts.
 * One pass over the stars finds the bounds, and a second converts each star, since the scale
 * depends on all of them.
 */
#include "support/sample_map.h"

#include <algorithm>

#include "editor/map_view.h"
#include "savegame/sample_galaxy.h"
#include "savegame/save_image.h"

namespace qvs::test {

std::vector<PixelPoint> SampleStarPixels() {
  SaveImage image(0);
  image.bytes() = MakeSampleSaveFile();
  // The map view's scale: bounds from 100/0, widened over every star.
  MapScale map;
  for (int s = 1; s <= image.StarCount(); ++s) {
    const auto x = static_cast<float>(image.StarFieldValue(s, StarField::StarX));
    const auto y = static_cast<float>(image.StarFieldValue(s, StarField::StarY));
    map.MapMaxX = std::max(map.MapMaxX, x);
    map.MapMinX = std::min(map.MapMinX, x);
    map.MapMaxY = std::max(map.MapMaxY, y);
    map.MapMinY = std::min(map.MapMinY, y);
  }
  // Pixels per galaxy unit: stars spanning 20 to 80 across give 480 / 60 = 8.
  map.ScaleX = 480.0f / (map.MapMaxX - map.MapMinX);
  map.ScaleY = 460.0f / (map.MapMaxY - map.MapMinY);
  std::vector<PixelPoint> pixels;
  for (int s = 1; s <= image.StarCount(); ++s)
    pixels.push_back(GalaxyToPixel(
        map, {image.StarFieldValue(s, StarField::StarX), image.StarFieldValue(s, StarField::StarY)}));
  return pixels;
}

std::string ScriptPoint(PixelPoint pixel) {
  return std::to_string(pixel.x) + " " + std::to_string(pixel.y);
}

}  // namespace qvs::test
