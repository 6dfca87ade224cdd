#include <exception>

#include "app/main_menu.h"
#include "app/name_tables.h"
#include "app/program.h"
#include "app/program_end.h"

namespace qvs {

EndKind RunProgram(Pc& pc, FileLayer& files) {
  Program program(pc, files);
  // The one failure handler, in force from the first step. HostStop is no
  // std::exception, so it passes through to the host untouched.
  try {
    FillNameTables(program.names);
    program.loop.SelectedStar = -1;
    MainMenu(program);
  } catch (const ProgramEnded& end) {
    return end.kind;
  } catch (const std::exception&) {
    // Failure, and anything else that failed (out of memory, say), alike.
  }
  ErrorExit(program);
  return EndKind::Error;
}

}  // namespace qvs
