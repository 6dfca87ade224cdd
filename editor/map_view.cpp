#include "editor/map_view.h"
namespace qvs { void DrawMapView(Program&) {} std::pair<int, int> GalaxyToPixel(const MapScale&, int, int) { return {0, 0}; } std::pair<int, int> PixelToGalaxy(const MapScale&, int, int) { return {0, 0}; } void DrawStarSymbol(Pc&, int, int, int) {} }
