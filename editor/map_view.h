#pragma once
// The galaxy map: its scale, the two coordinate conversions and the star
// symbol.
#include <utility>

#include "app/program.h"

namespace qvs {

// Frames, bounds pass, scale (Failure on a zero span), stars, help box.
void DrawMapView(Program& program);
std::pair<int, int> GalaxyToPixel(const MapScale& map, int x, int y);
std::pair<int, int> PixelToGalaxy(const MapScale& map, int px, int py);
void DrawStarSymbol(Pc& pc, int px, int py, int colour);

// The palette colour a star is drawn in; colour 15 for a StarColour that
// has no palette entry (a hostile or foreign file).
int StarSymbolColour(const NameTables& names, int star_colour);

}  // namespace qvs
