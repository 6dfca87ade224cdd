#include <exception>

#include "app/main_menu.h"
#include "app/program.h"
#include "app/program_end.h"

namespace qvs {

EndKind RunProgram(Pc& pc, FileLayer& files) {
  Program program{pc, files, {}};
  // The one failure handler, in force from the first step. HostStop is no
  // std::exception, so it passes through to the host untouched.
  try {
    FillNameTables(program.names);
    MainMenu(program);
  } catch (const ProgramEnded& end) {
    switch (end.kind) {
      case EndKind::Quit: QuitProgram(pc); return end.kind;
      case EndKind::MissingFile: MissingFileExit(pc); return end.kind;
      case EndKind::Error: break;
    }
  } catch (const std::exception&) {
    // Failure, and anything else that failed (out of memory, say), alike.
  }
  ErrorExit(pc);
  return EndKind::Error;
}

}  // namespace qvs
