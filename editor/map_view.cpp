#include "editor/map_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "screen/failure.h"
#include "screen/procedures.h"
#include "screen/services.h"

namespace qvs {

namespace {

// A file may hold coordinates at the extremes of 16 bits, so the rounded
// result is saturated before it becomes an integer.
int RoundToInt16(double value) {
  double rounded = RoundHalfEven(value);
  if (std::isnan(rounded)) return 0;
  return static_cast<int>(std::clamp(rounded, -32768.0, 32767.0));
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

void FixMapScale(Program& program) {
  MapScale& map = program.map;
  const Galaxy& galaxy = program.galaxy;
  for (int s = 1; s <= galaxy.StarCount; ++s) {
    float x = galaxy.Star(StarX, s), y = galaxy.Star(StarY, s);
    if (x > map.MapMaxX) map.MapMaxX = x;
    if (x < map.MapMinX) map.MapMinX = x;
    if (y > map.MapMaxY) map.MapMaxY = y;
    if (y < map.MapMinY) map.MapMinY = y;
  }
  float span_x = map.MapMaxX - map.MapMinX, span_y = map.MapMaxY - map.MapMinY;
  if (span_x == 0 || span_y == 0) {
    const std::string file = galaxy.file ? galaxy.file->Name() : std::string(kSaveFileName);
    throw Failure(file + ": the stars span no width or height, so no map can be drawn");
  }
  map.ScaleX = 480.0f / span_x;
  map.ScaleY = 460.0f / span_y;
}

}  // namespace

std::pair<int, int> GalaxyToPixel(const MapScale& map, int x, int y) {
  double px = static_cast<double>(map.ScaleX) * (x - static_cast<double>(map.MapMinX)) + 10;
  double py = static_cast<double>(map.ScaleY) * (y - static_cast<double>(map.MapMinY)) + 10;
  return {RoundToInt16(px), RoundToInt16(py)};
}

std::pair<int, int> PixelToGalaxy(const MapScale& map, int px, int py) {
  double x = (px - 10) / static_cast<double>(map.ScaleX) + static_cast<double>(map.MapMinX);
  double y = (py - 10) / static_cast<double>(map.ScaleY) + static_cast<double>(map.MapMinY);
  return {RoundToInt16(x), RoundToInt16(y)};
}

void DrawStarSymbol(Pc& pc, int px, int py, int colour) {
  DrawLine(pc, px, py, px, py, colour);
  DrawPath(pc, "c" + NumberToText(colour) + "bu3f3g3h3e3");
  SetPixel(pc, px, py, colour);
}

int StarSymbolColour(const NameTables& names, int star_colour) {
  if (star_colour < 0 || star_colour >= static_cast<int>(names.StarPalette.size())) return 15;
  return names.StarPalette[star_colour];
}

void DrawMapView(Program& program) {
  Pc& pc = program.pc;
  ClearScreen(pc);
  DrawBox(pc, 0, 0, 500, 479, 4);
  DrawBox(pc, 502, 0, 639, 479, 4);
  FixMapScale(program);
  const Galaxy& galaxy = program.galaxy;
  for (int s = 1; s <= galaxy.StarCount; ++s) {
    auto [px, py] = GalaxyToPixel(program.map, galaxy.Star(StarX, s), galaxy.Star(StarY, s));
    DrawStarSymbol(pc, px, py, StarSymbolColour(program.names, galaxy.Star(StarColour, s)));
  }
  FillBox(pc, 503, 320, 638, 478, 1);
  for (const HelpText& help : kHelpTexts) PrintAt(pc, help.text, help.col - 1, help.row - 1, help.colour);
}

}  // namespace qvs
