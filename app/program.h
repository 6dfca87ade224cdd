#pragma once
// One run of the program: everything it knows, passed to the code that
// needs it, so one process can run the program many times.
#include <functional>
#include <string>

#include "app/name_tables.h"
#include "editor/editor_state.h"
#include "savegame/file_layer.h"
#include "savegame/galaxy.h"
#include "screen/pc.h"

namespace qvs {

// What the host settles for a run.
struct ProgramOptions {
  // SAVE7.BAK is made before the first byte a save or the reserve writes.
  bool backup = true;
  // Told why the program takes its failure end or its missing-file end, in
  // one line naming the file and the cause, as the end begins (the screen
  // says only that it failed). Nothing when not set.
  std::function<void(const std::string& reason)> on_failure;
};

struct Program {
  Program(Pc& pc_in, FileLayer& files_in, ProgramOptions options_in = {})
      : pc(pc_in), files(files_in), options(std::move(options_in)) {}
  Pc& pc;
  FileLayer& files;
  ProgramOptions options;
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
  std::string reason;  // for the missing-file end: the file and the cause
};

// Runs the program from start-up to its end. A HostStop (window closed,
// signal, script exhausted) passes through to the host.
EndKind RunProgram(Pc& pc, FileLayer& files, const ProgramOptions& options = {});

}  // namespace qvs
