#pragma once
// One editing session: the galaxy loaded from the save file, the map scale
// fixed for it, the loop's state, and the open file, which the session
// holds until saving closes it or the session ends.
#include "editor/editor_state.h"
#include "editor/session_file.h"
#include "savegame/file_layer.h"
#include "savegame/galaxy.h"
#include "savegame/guarded_write.h"
#include "savegame/name_tables.h"
#include "pc/pc.h"

namespace qvs {

struct EditingSession {
  Galaxy galaxy;
  MapScale map;
  LoopState loop;
  SessionFile file;
  WritePolicy writes;  // how S writes
};

// Menu key 2. A session never returns to the menu: it ends by throwing
// ProgramEnded (Q, S, a missing file) or Failure.
[[noreturn]] void RunEditingSession(Pc& pc, FileLayer& files, NameTables& names,
                                    const WritePolicy& writes = {});

// Everything before the map is drawn: the graphics screen and its loading
// line, then the file opened and read into the session, which keeps it
// open. The empire names go into `names`. An empty file is closed and ends
// the program as a missing one.
void OpenEditingSession(Pc& pc, FileLayer& files, NameTables& names, EditingSession& session);

// S: writes the changed stars back, closes the file and, once a key
// confirms the user has seen that, ends the program normally.
[[noreturn]] void SaveGalaxy(Pc& pc, const Galaxy& galaxy, SessionFile& file,
                             const WritePolicy& writes = {});

}  // namespace qvs
