#include "editor/selection.h"

#include "editor/info_panel.h"
#include "editor/map_view.h"
#include "editor/pointer.h"
#include "editor/star_move.h"
#include "screen/services.h"

namespace qvs {

void DrawSelectionCircle(Program& program, int star, int colour) {
  const Galaxy& galaxy = program.galaxy;
  auto [px, py] = GalaxyToPixel(program.map, galaxy.Star(StarX, star), galaxy.Star(StarY, star));
  DrawCircle(program.pc, px, py, 5, colour);
}

void RedrawPanelForSelectedStar(Program& program) {
  LoopState& loop = program.loop;
  for (;;) {
    DrawSelectionCircle(program, loop.SelectedStar, 10);
    WriteInfoPanel(program, loop.SelectedStar);
    if (loop.ButtonState != 2) break;
    DrawSelectionCircle(program, loop.SelectedStar, 0);
    MoveSelectedStar(program);  // leaves ButtonState 0, so the next pass ends
  }
  ShowPointer(program);
  WaitForRelease(program);
}

void LeavePanelEditor(Program& program) {
  program.loop.ButtonState = 0;
  HidePointer(program);
}

}  // namespace qvs
