/*
 * Moves a star by erasing its symbol, polling the mouse until a left click gives an acceptable
 * place, then storing and drawing that place. The loop has no cancel, so the star is marked as
 * changed before it starts.
 */
#include "editor/star_move.h"

#include <cstdlib>

#include "editor/info_panel.h"
#include "editor/map_view.h"
#include "editor/pointer.h"
#include "editor/screen_layout.h"
#include "screen/services.h"

namespace qvs {

namespace {

bool InPlacementArea(int x, int y) {
  return x >= kStarAreaLeft && x <= kStarAreaRight && y >= kStarAreaTop && y <= kStarAreaBottom;
}

void WritePrompt(Pc& pc) {
  ClearInfoArea(pc);
  SetTextPosition(pc, 2, kPanelColumn);
  WriteText(pc, "Click into new");
  SetTextPosition(pc, 3, kPanelColumn);
  WriteText(pc, " Map Position");
}

}  // namespace

bool PlaceTooClose(const Galaxy& galaxy, int moved, GalaxyPoint place) {
  for (int i = 1; i <= galaxy.StarCount; ++i) {
    if (i == moved) continue;
    // City-block distance: for a place at (100, 100), a star at (107, 107) is 14 away and blocks
    // it, while one at (107, 108) is 15 away and does not.
    int d = std::abs(place.y - galaxy.Star(StarField::StarY, i)) +
            std::abs(place.x - galaxy.Star(StarField::StarX, i));
    if (d < kMinimumSpacing) return true;
  }
  return false;
}

void MoveSelectedStar(Pc& pc, const NameTables& names, const MapScale& map, Galaxy& galaxy,
                      int star) {
  galaxy.Star(StarField::StarChanged, star) = 1;
  pc.status.unsaved_changes = true;
  DrawStarSymbol(pc, GalaxyToPixel(map, galaxy.Place(star)), 0);
  WritePrompt(pc);
  ShowPointer(pc);

  GalaxyPoint place;
  for (;;) {
    const PointerReading click = ReadPointer(pc);
    // The left button must be down alone, so a right button still held from the pick-up places
    // nothing.
    if (click.buttons != 1 || !InPlacementArea(click.x, click.y)) continue;
    place = PixelToGalaxy(map, {click.x, click.y});
    if (!PlaceTooClose(galaxy, star, place)) break;
    // The release is not awaited: a button held on a refused place beeps on.
    PlayTone(pc, 880, 0.25);
  }

  HidePointer(pc);
  galaxy.Star(StarField::StarX, star) = static_cast<std::int16_t>(place.x);
  galaxy.Star(StarField::StarY, star) = static_cast<std::int16_t>(place.y);
  // Converted back from the stored place, not taken from the click, so later drawings of the star
  // land on the same pixel.
  const PixelPoint at = GalaxyToPixel(map, place);
  DrawStarSymbol(pc, at, StarSymbolColour(names, galaxy.Star(StarField::StarColour, star)));
  DrawCircle(pc, at.x, at.y, kSelectionRadius, kSelectionColour);
  ShowPointer(pc);
}

}  // namespace qvs
