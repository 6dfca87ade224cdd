#pragma once
// The galaxy map: its scale, the two coordinate conversions and the star
// symbol.
#include "editor/editor_state.h"
#include "savegame/galaxy.h"
#include "savegame/name_tables.h"
#include "pc/display.h"
#include "pc/pc.h"

namespace qvs {

// Fixes the scale from the stars, then draws the frames, the stars and the
// help box.
void DrawMapView(Pc& pc, MapScale& map, const Galaxy& galaxy, const NameTables& names);
// The scale alone, as DrawMapView fixes it: the bounds widened over every
// star, the star area spread over them. Bounds that span nothing (stars
// on one line) are widened by one unit each way.
void FixMapScale(MapScale& map, const Galaxy& galaxy);
PixelPoint GalaxyToPixel(const MapScale& map, GalaxyPoint point);
GalaxyPoint PixelToGalaxy(const MapScale& map, PixelPoint pixel);
void DrawStarSymbol(Pc& pc, PixelPoint at, int colour);

// The palette colour a star is drawn in; colour 15 for a StarColour that
// has no palette entry (a hostile or foreign file).
int StarSymbolColour(const NameTables& names, int star_colour);

}  // namespace qvs
