/*
 * Turns polled keys and mouse buttons into edits. Each pass reads one key and the pointer, then
 * handles a click as one on the map, which selects or picks up a star, or on the panel, which runs
 * the editor of the pressed row. Both work on the galaxy and loop state held in the session, and
 * the loop is left only by an exception.
 */
#include "editor/editing_loop.h"

#include <string>

#include "editor/choice_editors.h"
#include "editor/entry_editors.h"
#include "editor/info_panel.h"
#include "editor/map_view.h"
#include "editor/pointer.h"
#include "editor/screen_layout.h"
#include "editor/selection.h"
#include "editor/star_pick.h"
#include "screen/services.h"
#include "base/ends.h"

namespace qvs {

namespace {

// A left or right click on the map (or, before any selection, anywhere).
void MapClick(Pc& pc, const NameTables& names, EditingSession& session, PointerReading click) {
  LoopState& loop = session.loop;
  const int prev = loop.SelectedStar;
  const bool pick_up = click.buttons == 2;
  loop.SelectedStar = StarForClick(session.map, session.galaxy, {click.x, click.y}, prev, pick_up);
  // A left click that gives the star already selected has nothing to redraw, but a right click on
  // it goes on as a pick-up.
  if (loop.SelectedStar == -1 || (loop.SelectedStar == prev && !pick_up)) {
    WaitForRelease(pc);
    return;
  }
  HidePointer(pc);
  // Colour 0 wipes the old circle; before the first selection prev is -1 and there is none.
  if (prev > 0) DrawSelectionCircle(pc, session.map, session.galaxy, prev, 0);
  RedrawPanelForSelectedStar(pc, names, session.map, session.galaxy, loop.SelectedStar,
                             pick_up ? PanelRedraw::AfterPickUp : PanelRedraw::AfterClick);
}

// The item is the row of the press: the release may come anywhere.
void PanelClick(Pc& pc, const NameTables& names, EditingSession& session, PointerReading press) {
  LoopState& loop = session.loop;
  Galaxy& galaxy = session.galaxy;
  const int star = loop.SelectedStar;
  WaitForRelease(pc);
  HidePointer(pc);
  loop.PanelRow = press.Row();
  if (loop.PanelRow < kFirstItemRow || loop.PanelRow > kLastItemRow) {
    ShowPointer(pc);
    // The editors below take this common exit themselves; here none runs, so it is taken directly.
    LeavePanelEditor(pc);
  } else {
    // Marked before the editor runs, so the star counts as changed even if the entry is then
    // refused or left empty.
    galaxy.Star(StarField::StarChanged, star) = 1;
    pc.status.unsaved_changes = true;
    if (const ChoiceMenu* menu = ChoiceMenuForRow(loop.PanelRow)) {
      RunChoiceEditor(pc, names, session.map, galaxy, *menu, star);
    } else {
      RunEntryEditor(pc, galaxy, loop.PanelRow, star);
    }
  }
  RedrawPanelForSelectedStar(pc, names, session.map, galaxy, star, PanelRedraw::AfterClick);
}

std::string UpperCase(std::string key) {
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace

void RunEditingPass(Pc& pc, const NameTables& names, EditingSession& session) {
  pc.status.save_key_works = true;
  std::string key = UpperCase(ReadKey(pc));
  PointerReading pointer = ReadPointer(pc);
  pc.status.save_key_works = false;
  // Keeps the left (1) and right (2) bits: 6 becomes 2, a right click, while 3, both at once,
  // matches neither click.
  pointer.buttons &= 3;
  if (pointer.buttons == 2) {
    MapClick(pc, names, session, pointer);  // the key read above is dropped
    return;
  }
  if (key == "Q") throw ProgramEnded{EndKind::Quit};
  // Does not return: SaveGalaxy ends by throwing, so a click read in the same pass is dropped.
  if (key == "S") SaveGalaxy(pc, session.galaxy, session.file, session.writes);
  if (pointer.buttons != 1) return;
  if (pointer.x >= kPanelInteriorLeft && session.loop.SelectedStar > 0) {
    PanelClick(pc, names, session, pointer);
  } else {
    MapClick(pc, names, session, pointer);
  }
}

void RunEditingLoop(Pc& pc, const NameTables& names, EditingSession& session) {
  ShowPointer(pc);
  // Polls without pausing; the hosts keep an idle loop off the CPU.
  for (;;) RunEditingPass(pc, names, session);
}

}  // namespace qvs
