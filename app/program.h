#pragma once
// One run of the program: the machine it runs on, its files and the names
// it shows, passed to the code that needs them, so one process can run the
// program many times.
#include "pc/pc.h"
#include "savegame/file_layer.h"
#include "savegame/name_tables.h"
#include "screen/ends.h"

namespace qvs {

struct Program {
  Pc& pc;
  FileLayer& files;
  NameTables names;
};

// Runs the program from start-up to its end. A HostStop (window closed,
// signal, script exhausted) passes through to the host.
EndKind RunProgram(Pc& pc, FileLayer& files);

}  // namespace qvs
