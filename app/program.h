#pragma once
// One run of the program: the machine it runs on, its files and the names
// it shows, passed to the code that needs them, so one process can run the
// program many times.
#include <functional>
#include <string>

#include "savegame/file_layer.h"
#include "savegame/guarded_write.h"
#include "savegame/name_tables.h"
#include "pc/pc.h"
#include "base/ends.h"

namespace qvs {

// What the host settles for a run.
struct ProgramOptions {
  // How a save and the reserve write: with SAVE7.BAK first, or not.
  WritePolicy writes;
  // Told why the program takes its failure end or its missing-file end, in
  // one line naming the file and the cause, as the end begins (the screen
  // says only that it failed). Nothing when not set.
  std::function<void(const std::string& reason)> on_failure;
  // Told, in one line, what the start did to a save cut off in an earlier
  // run (see savegame/journal.h). Nothing when not set.
  std::function<void(const std::string& note)> on_note;
};

struct Program {
  Pc& pc;
  FileLayer& files;
  NameTables names;
  ProgramOptions options;
};

// Runs the program from start-up to its end. A HostStop (window closed,
// signal, script exhausted) passes through to the host.
EndKind RunProgram(Pc& pc, FileLayer& files, const ProgramOptions& options = {});

}  // namespace qvs
