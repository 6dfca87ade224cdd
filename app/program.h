#pragma once
// One run of the program: everything it knows, passed to the code that
// needs it, so one process can run the program many times.
#include "app/name_tables.h"
#include "editor/editor_state.h"
#include "savegame/file_layer.h"
#include "savegame/galaxy.h"
#include "screen/pc.h"

namespace qvs {

struct Program {
  Program(Pc& pc_in, FileLayer& files_in) : pc(pc_in), files(files_in) {}
  Pc& pc;
  FileLayer& files;
  NameTables names;
  Galaxy galaxy;
  MapScale map;
  LoopState loop;
};

enum class EndKind { Quit, Error, MissingFile };

// Thrown by QuitProgram and MissingFileExit once their steps are done, so
// the program unwinds to the top instead of exiting where it stands.
struct ProgramEnded {
  EndKind kind;
};

// Runs the program from start-up to its end. A HostStop (window closed,
// signal, script exhausted) passes through to the host.
EndKind RunProgram(Pc& pc, FileLayer& files);

}  // namespace qvs
