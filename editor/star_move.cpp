#include "editor/star_move.h"

#include <cstdlib>
#include <vector>

#include "editor/info_panel.h"
#include "editor/map_view.h"
#include "editor/pointer.h"
#include "editor/screen_layout.h"
#include "screen/services.h"

namespace qvs {

namespace {

constexpr std::uint8_t kEscapeCode = 27;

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

bool SomePlaceAccepts(const MapScale& map, const Galaxy& galaxy, int moved) {
  // A galaxy x depends on the pixel's x alone, and y on its y, and both
  // grow with the pixel: the places are every pair of the distinct values.
  std::vector<int> xs, ys;
  for (int px = kStarAreaLeft; px <= kStarAreaRight; ++px) {
    const int x = PixelToGalaxy(map, {px, kStarAreaTop}).x;
    if (xs.empty() || xs.back() != x) xs.push_back(x);
  }
  for (int py = kStarAreaTop; py <= kStarAreaBottom; ++py) {
    const int y = PixelToGalaxy(map, {kStarAreaLeft, py}).y;
    if (ys.empty() || ys.back() != y) ys.push_back(y);
  }
  for (int y : ys) {
    for (int x : xs) {
      if (!PlaceTooClose(galaxy, moved, {x, y})) return true;
    }
  }
  return false;
}

void PlayRefusal(Pc& pc) { PlayTone(pc, 880, 0.25); }

void MoveSelectedStar(Pc& pc, const NameTables& names, const MapScale& map, Galaxy& galaxy,
                      int star) {
  const std::int16_t was_marked = galaxy.Star(StarField::StarChanged, star);
  const bool had_unsaved_changes = pc.status.unsaved_changes;
  galaxy.Star(StarField::StarChanged, star) = 1;
  pc.status.unsaved_changes = true;
  DrawStarSymbol(pc, GalaxyToPixel(map, galaxy.Place(star)), 0);
  WritePrompt(pc);
  ShowPointer(pc);

  GalaxyPoint place = galaxy.Place(star);
  for (;;) {
    const PointerReading click = ReadPointer(pc);
    // Escape alone is taken; other keys wait for the loop, as they always did.
    if (TakeWaitingKey(pc, kEscapeCode)) {
      galaxy.Star(StarField::StarChanged, star) = was_marked;
      pc.status.unsaved_changes = had_unsaved_changes;
      break;
    }
    if (click.buttons != 1 || !InPlacementArea(click.x, click.y)) continue;
    place = PixelToGalaxy(map, {click.x, click.y});
    if (!PlaceTooClose(galaxy, star, place)) break;
    // The release is not awaited: a button held on a refused place beeps on.
    PlayRefusal(pc);
  }

  HidePointer(pc);
  galaxy.Star(StarField::StarX, star) = static_cast<std::int16_t>(place.x);
  galaxy.Star(StarField::StarY, star) = static_cast<std::int16_t>(place.y);
  const PixelPoint at = GalaxyToPixel(map, place);
  DrawStarSymbol(pc, at, StarSymbolColour(names, galaxy.Star(StarField::StarColour, star)));
  DrawCircle(pc, at.x, at.y, kSelectionRadius, kSelectionColour);
  ShowPointer(pc);
}

}  // namespace qvs
