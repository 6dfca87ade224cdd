#include "editor/star_move.h"

#include <cstdlib>
#include <tuple>

#include "editor/info_panel.h"
#include "editor/map_view.h"
#include "editor/pointer.h"
#include "screen/services.h"

namespace qvs {

namespace {

bool InPlacementArea(int x, int y) { return x >= 10 && x <= 490 && y >= 10 && y <= 470; }

void WritePrompt(Pc& pc) {
  ClearInfoArea(pc);
  SetTextPosition(pc, 2, kPanelColumn);
  WriteText(pc, "Click into new");
  SetTextPosition(pc, 3, kPanelColumn);
  WriteText(pc, " Map Position");
}

}  // namespace

bool PlaceTooClose(const Galaxy& galaxy, int moved, int gx, int gy) {
  for (int i = 1; i <= galaxy.StarCount; ++i) {
    if (i == moved) continue;
    int d = std::abs(gy - galaxy.Star(StarY, i)) + std::abs(gx - galaxy.Star(StarX, i));
    if (d < kMinimumSpacing) return true;
  }
  return false;
}

void MoveSelectedStar(Program& program) {
  Pc& pc = program.pc;
  Galaxy& galaxy = program.galaxy;
  LoopState& loop = program.loop;
  const int star = loop.SelectedStar;

  galaxy.Star(StarChanged, star) = 1;
  pc.status.unsaved_changes = true;
  auto [old_px, old_py] = GalaxyToPixel(program.map, galaxy.Star(StarX, star), galaxy.Star(StarY, star));
  DrawStarSymbol(pc, old_px, old_py, 0);
  WritePrompt(pc);
  ShowPointer(program);

  int gx = 0, gy = 0;
  for (;;) {
    ReadPointer(program);
    if (loop.ButtonState != 1 || !InPlacementArea(loop.PointerX, loop.PointerY)) continue;
    std::tie(gx, gy) = PixelToGalaxy(program.map, loop.PointerX, loop.PointerY);
    if (!PlaceTooClose(galaxy, star, gx, gy)) break;
    // The release is not awaited: a button held on a refused place beeps on.
    PlayTone(pc, 880, 0.25);
  }

  HidePointer(program);
  galaxy.Star(StarX, star) = static_cast<std::int16_t>(gx);
  galaxy.Star(StarY, star) = static_cast<std::int16_t>(gy);
  auto [px, py] = GalaxyToPixel(program.map, gx, gy);
  DrawStarSymbol(pc, px, py, StarSymbolColour(program.names, galaxy.Star(StarColour, star)));
  DrawCircle(pc, px, py, 5, 10);
  ShowPointer(program);
  loop.ButtonState = 0;
}

}  // namespace qvs
