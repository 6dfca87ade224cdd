/*
 * Works out star positions and free places for tests by running galaxies through the map view's
 * own functions. Galaxies come from a list of points or a save file; FixMapScale derives a scale
 * from them, and the conversions between galaxy points and pixels use that scale.
 */
#include "support/map_geometry.h"

#include <cstdlib>
#include <memory>

#include "editor/map_view.h"
#include "editor/screen_layout.h"
#include "savegame/galaxy_io.h"
#include "savegame/sample_galaxy.h"

#include "support/test_file_layer.h"

namespace qvs::test {

Galaxy GalaxyOf(const std::vector<GalaxyPoint>& stars) {
  Galaxy galaxy;
  for (const GalaxyPoint& star : stars) {
    // Points beyond kMaxStars are dropped without an error.
    if (galaxy.StarCount == kMaxStars) break;
    // Stars are numbered from 1, so the count is raised before it serves as the index.
    const int s = ++galaxy.StarCount;
    galaxy.Star(StarField::StarX, s) = static_cast<std::int16_t>(star.x);
    galaxy.Star(StarField::StarY, s) = static_cast<std::int16_t>(star.y);
    galaxy.StarNames[s] = std::string("Star") + '\0';
  }
  return galaxy;
}

MapScale ScaleOfStars(const std::vector<GalaxyPoint>& stars) {
  MapScale map;
  FixMapScale(map, GalaxyOf(stars));
  return map;
}

MapScale ScaleOfBounds(float min_x, float max_x, float min_y, float max_y) {
  MapScale map;
  // Two opposite corners are enough to set four bounds. The casts cut off fractions, so 12.7 would
  // count as 12.
  Galaxy corners = GalaxyOf({{static_cast<int>(min_x), static_cast<int>(min_y)},
                             {static_cast<int>(max_x), static_cast<int>(max_y)}});
  FixMapScale(map, corners);
  return map;
}

Galaxy LoadedGalaxy(const std::vector<std::uint8_t>& save_file) {
  TestFileLayer memory(save_file);
  std::unique_ptr<SaveFile> file = memory.OpenSaveFile();
  Galaxy galaxy;
  galaxy.StarCount = ReadStarCount(*file);
  LoadGalaxy(*file, galaxy);
  return galaxy;
}

std::vector<PixelPoint> StarPixels(const Galaxy& galaxy) {
  MapScale map;
  FixMapScale(map, galaxy);
  std::vector<PixelPoint> pixels;
  for (int s = 1; s <= galaxy.StarCount; ++s) pixels.push_back(GalaxyToPixel(map, galaxy.Place(s)));
  return pixels;
}

std::vector<PixelPoint> SampleStarPixels() {
  return StarPixels(LoadedGalaxy(MakeSampleSaveFile()));
}

std::optional<PixelPoint> FreePlace(const Galaxy& galaxy, int moved, int margin) {
  MapScale map;
  // The moved star still counts towards the scale, though not towards the distances below.
  FixMapScale(map, galaxy);
  // A coarse grid well inside the star area, row by row.
  for (int y = kStarAreaTop + 30; y <= kStarAreaBottom - 30; y += 10) {
    for (int x = kStarAreaLeft + 30; x <= kStarAreaRight - 30; x += 10) {
      const GalaxyPoint place = PixelToGalaxy(map, {x, y});
      bool free = true;
      for (int s = 1; s <= galaxy.StarCount && free; ++s) {
        if (s == moved) continue;
        const GalaxyPoint star = galaxy.Place(s);
        // Distance is the sum of both offsets: 3 across and 4 down make 7, which satisfies a
        // margin of 7 but not 8. The first star too close ends the loop.
        free = std::abs(place.x - star.x) + std::abs(place.y - star.y) >= margin;
      }
      if (free) return PixelPoint{x, y};
    }
  }
  return std::nullopt;
}

int RowY(int row) { return kCellHeight * (row - 1) + kCellHeight / 2; }

std::string ScriptPoint(PixelPoint pixel) {
  return std::to_string(pixel.x) + " " + std::to_string(pixel.y);
}

}  // namespace qvs::test
