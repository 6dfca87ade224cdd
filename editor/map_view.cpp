#include "editor/map_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "editor/screen_layout.h"
#include "editor/star_points.h"
#include "screen/procedures.h"
#include "screen/services.h"

namespace qvs {

namespace {

// A file may hold coordinates at the extremes of 16 bits, so the rounded
// result is saturated before it becomes an integer.
int RoundToInt16(double value) {
  double rounded = RoundHalfEven(value);
  // std::clamp lets NaN through, and converting NaN to int is undefined, so it is caught first.
  if (std::isnan(rounded)) return 0;
  return static_cast<int>(std::clamp(rounded, -32768.0, 32767.0));
}

void WidenZeroSpan(float& min, float& max) {
  if (max != min) return;
  min -= 1;
  max += 1;
}

struct HelpText {
  const char* text;
  int row;  // counted from 1
  int col;
  int colour;
};

constexpr HelpText kHelpTexts[] = {
    {"Quelvast", 21, 65, 7},          {"Editor v2.0", 22, 67, 7},
    {"by Halvek", 23, 65, 7},         {"Click on item", 24, 65, 14},
    {"to edit. Move a", 25, 65, 14},  {"star with right", 26, 65, 14},
    {"mouse button.", 27, 65, 14},    {"Type Q to quit.", 28, 65, 15},
    {"S - save & quit.", 29, 65, 15},
};

}  // namespace

void FixMapScale(MapScale& map, const Galaxy& galaxy) {
  for (int s = 1; s <= galaxy.StarCount; ++s) {
    float x = galaxy.Star(StarField::StarX, s), y = galaxy.Star(StarField::StarY, s);
    if (x > map.MapMaxX) map.MapMaxX = x;
    if (x < map.MapMinX) map.MapMinX = x;
    if (y > map.MapMaxY) map.MapMaxY = y;
    if (y < map.MapMinY) map.MapMinY = y;
  }
  // Stars on one line (or one star) span nothing on that axis, and no
  // scale spreads nothing over the map: the bounds are widened one unit
  // each way, so the line lies across the middle and the map opens.
  WidenZeroSpan(map.MapMinX, map.MapMaxX);
  WidenZeroSpan(map.MapMinY, map.MapMaxY);
  map.ScaleX = static_cast<float>(kStarAreaRight - kStarAreaLeft) / (map.MapMaxX - map.MapMinX);
  map.ScaleY = static_cast<float>(kStarAreaBottom - kStarAreaTop) / (map.MapMaxY - map.MapMinY);
}

PixelPoint GalaxyToPixel(const MapScale& map, GalaxyPoint point) {
  double px = static_cast<double>(map.ScaleX) * (point.x - static_cast<double>(map.MapMinX)) +
              kStarAreaLeft;
  double py =
      static_cast<double>(map.ScaleY) * (point.y - static_cast<double>(map.MapMinY)) + kStarAreaTop;
  return {RoundToInt16(px), RoundToInt16(py)};
}

GalaxyPoint PixelToGalaxy(const MapScale& map, PixelPoint pixel) {
  double x = (pixel.x - kStarAreaLeft) / static_cast<double>(map.ScaleX) +
             static_cast<double>(map.MapMinX);
  double y =
      (pixel.y - kStarAreaTop) / static_cast<double>(map.ScaleY) + static_cast<double>(map.MapMinY);
  return {RoundToInt16(x), RoundToInt16(y)};
}

void DrawStarSymbol(Pc& pc, PixelPoint at, int colour) {
  // DrawPath takes no position, so this one-point line sets where the path starts.
  DrawLine(pc, at.x, at.y, at.x, at.y, colour);
  // Built up piece by piece: GCC's -Wrestrict misfires on a chain of +.
  std::string path = "c";
  path += NumberToText(colour);
  // Moves up 3 without drawing, then draws diagonals of 3 down right, down left, up left and up
  // right, which close a diamond around the star's pixel.
  path += "bu3f3g3h3e3";
  DrawPath(pc, path);
  SetPixel(pc, at.x, at.y, colour);
}

int StarSymbolColour(const NameTables& names, int star_colour) {
  // The palette has six slots, 0 to 5, so a value of 6 from the file gives colour 15 instead of
  // reading past the end.
  if (star_colour < 0 || star_colour >= static_cast<int>(names.StarPalette.size())) return 15;
  return names.StarPalette[star_colour];
}

void DrawMapView(Pc& pc, MapScale& map, const Galaxy& galaxy, const NameTables& names) {
  ClearScreen(pc);
  DrawBox(pc, 0, 0, kMapFrameRight, kScreenHeight - 1, kFrameColour);
  DrawBox(pc, kPanelFrameLeft, 0, kScreenWidth - 1, kScreenHeight - 1, kFrameColour);
  FixMapScale(map, galaxy);
  for (int s = 1; s <= galaxy.StarCount; ++s) {
    DrawStarSymbol(pc, GalaxyToPixel(map, galaxy.Place(s)),
                   StarSymbolColour(names, galaxy.Star(StarField::StarColour, s)));
  }
  FillBox(pc, kPanelInteriorLeft, kHelpBoxTop, kPanelInteriorRight, kHelpBoxBottom, kHelpBoxColour);
  for (const HelpText& help : kHelpTexts)
    PrintAt(pc, help.text, help.col - 1, help.row - 1, help.colour);
  PublishStarPoints(pc, names, map, galaxy);
}

}  // namespace qvs
