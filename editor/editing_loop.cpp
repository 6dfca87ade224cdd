#include "editor/editing_loop.h"

#include <cstdlib>
#include <string>

#include "app/program_end.h"
#include "editor/choice_editors.h"
#include "editor/entry_editors.h"
#include "editor/info_panel.h"
#include "editor/map_view.h"
#include "editor/pointer.h"
#include "editor/selection.h"
#include "savegame/session.h"
#include "screen/procedures.h"
#include "screen/services.h"

namespace qvs {

namespace {

constexpr int kPanelInteriorLeft = 503;
constexpr int kSelectionRange = 4;  // strictly less than this, in galaxy units

// A left or right click on the map (or, before any selection, anywhere).
void MapClick(Program& program) {
  LoopState& loop = program.loop;
  const int prev = loop.SelectedStar;
  auto [gx, gy] = PixelToGalaxy(program.map, loop.PointerX, loop.PointerY);
  int hit = FindStarNear(program.galaxy, gx, gy);
  if (hit > 0) loop.SelectedStar = hit;
  if (loop.SelectedStar == -1 || (loop.SelectedStar == prev && loop.ButtonState != 2)) {
    WaitForRelease(program);
    return;
  }
  HidePointer(program);
  if (prev > 0) DrawSelectionCircle(program, prev, 0);
  RedrawPanelForSelectedStar(program);
}

// Only the button is taken during the release, so PointerX and PointerY
// keep the position of the press.
void WaitForPanelRelease(Program& program) {
  LoopState& loop = program.loop;
  do {
    std::int16_t ax = 3, cx = 0, dx = 0;
    MouseCall(program.pc, ax, loop.ButtonState, cx, dx);
  } while (loop.ButtonState != 0);
}

void PanelClick(Program& program) {
  LoopState& loop = program.loop;
  WaitForPanelRelease(program);
  HidePointer(program);
  loop.PanelRow = 1 + loop.PointerY / 16;
  if (loop.PanelRow < kFirstItemRow || loop.PanelRow > kLastItemRow) {
    ShowPointer(program);
    LeavePanelEditor(program);
  } else {
    program.galaxy.Star(StarChanged, loop.SelectedStar) = 1;
    program.pc.status.unsaved_changes = true;
    if (ChoiceMenuForRow(loop.PanelRow) != nullptr) {
      RunChoiceEditor(program);
    } else {
      RunEntryEditor(program);
    }
  }
  RedrawPanelForSelectedStar(program);
}

std::string UpperCase(std::string key) {
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace

int FindStarNear(const Galaxy& galaxy, int gx, int gy) {
  for (int s = 1; s <= galaxy.StarCount; ++s) {
    if (std::abs(gx - galaxy.Star(StarX, s)) < kSelectionRange &&
        std::abs(gy - galaxy.Star(StarY, s)) < kSelectionRange) {
      return s;
    }
  }
  return -1;
}

void RunEditingPass(Program& program) {
  LoopState& loop = program.loop;
  std::string key = UpperCase(ReadKey(program.pc));
  ReadPointer(program);
  loop.ButtonState &= 3;
  if (loop.ButtonState == 2) {
    MapClick(program);  // the key read above is dropped
    return;
  }
  if (key == "Q") QuitProgram(program);
  if (key == "S") SaveGalaxy(program);
  if (loop.ButtonState != 1) return;
  if (loop.PointerX >= kPanelInteriorLeft && loop.SelectedStar > 0) {
    PanelClick(program);
  } else {
    MapClick(program);
  }
}

void RunEditingLoop(Program& program) {
  ShowPointer(program);
  // Polls without pausing; the hosts keep an idle loop off the CPU.
  for (;;) RunEditingPass(program);
}

}  // namespace qvs
