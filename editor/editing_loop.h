#pragma once
#include "editor/editing_session.h"
#include "savegame/galaxy.h"
#include "savegame/name_tables.h"
#include "pc/pc.h"

namespace qvs {

// Polls keyboard and mouse until Q or S ends the program.
[[noreturn]] void RunEditingLoop(Pc& pc, const NameTables& names, EditingSession& session);

// One pass of the loop: a key, a pointer read and what they ask for.
void RunEditingPass(Pc& pc, const NameTables& names, EditingSession& session);

}  // namespace qvs
