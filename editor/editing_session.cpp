/*
 * Opens the save file, loads the galaxy, draws the map and runs the editing loop, and on request
 * writes the changed stars back. The session is a local of RunEditingSession, so the exception
 * that ends it also destroys it.
 */
#include "editor/editing_session.h"

#include "editor/editing_loop.h"
#include "editor/map_view.h"
#include "savegame/galaxy_io.h"
#include "savegame/missing_file.h"
#include "screen/any_key.h"
#include "screen/services.h"
#include "base/ends.h"

namespace qvs {

void RunEditingSession(Pc& pc, FileLayer& files, NameTables& names, const WritePolicy& writes) {
  EditingSession session;
  session.writes = writes;
  OpenEditingSession(pc, files, names, session);
  // Set only after loading succeeds; a missing or unreadable file throws before this.
  pc.status.editing = true;
  DrawMapView(pc, session.map, session.galaxy, names);
  RunEditingLoop(pc, names, session);
}

void OpenEditingSession(Pc& pc, FileLayer& files, NameTables& names, EditingSession& session) {
  ClearScreen(pc);
  SetGraphicsScreen(pc);
  SetTextPosition(pc, 15, 25);
  WriteText(pc, "Reading \"Continue\" game information.");

  session.file = SessionFile(OpenExistingSaveFile(files));
  session.file.TakeSnapshot();
  SaveFile& file = session.file.Get();
  session.galaxy.StarCount = ReadStarCount(file);
  ReadEmpireNames(file, names);
  // Back to the inverted bounds, since FixMapScale only ever widens what it finds.
  session.map = MapScale{};
  LoadGalaxy(file, session.galaxy);
}

void SaveGalaxy(Pc& pc, const Galaxy& galaxy, SessionFile& file, const WritePolicy& writes) {
  ClearScreen(pc);
  pc.status.stars.clear();  // the map is gone
  SetTextPosition(pc, 15, 25);
  WriteText(pc, "Saving...");
  // The unsaved flag is cleared only after both the write and the close return, so an exception
  // from either leaves it set until ErrorExit.
  if (WriteChangedStars(file.Get(), file.AsRead(), galaxy, writes)) pc.status.file_saved = true;
  file.Close();
  pc.status.unsaved_changes = false;

  // Writing polls nothing, so dropping the waiting keys after the prompt is
  // the same as dropping them before it.
  SetTextPosition(pc, 20, 25);
  WriteText(pc, "Hit key to return to DOS.");
  WaitForAnyKey(pc);
  throw ProgramEnded{EndKind::Quit};
}

}  // namespace qvs
