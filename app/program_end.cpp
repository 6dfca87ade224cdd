#include "app/program_end.h"

#include "app/any_key.h"
#include "screen/failure.h"
#include "screen/procedures.h"
#include "screen/services.h"

namespace qvs {

namespace {

// The editing session keeps the save file open; the program's end closes it
// as it stands, the way DOS closes a program's files: a refused close
// changes nothing in the file and must not turn an end into a failure.
void CloseOpenSaveFile(Program& program) {
  auto& file = program.galaxy.file;
  if (!file) return;
  try {
    file->Close();
  } catch (const Failure&) {
  }
  file.reset();
}

}  // namespace

void QuitProgram(Program& program) {
  MouseCall(program.pc, 2);
  SetTextScreen(program.pc);
  ClearScreen(program.pc);
  CloseOpenSaveFile(program);
  throw ProgramEnded{EndKind::Quit};
}

void MissingFileExit(Program& program) {
  SetTextScreen(program.pc);
  WriteText(program.pc, "Unable to find SAVE7.GAM file.  Are we in the right directory?");
  EndLine(program.pc);
  CloseOpenSaveFile(program);
  throw ProgramEnded{EndKind::MissingFile};
}

void ErrorExit(Program& program) {
  Pc& pc = program.pc;
  // The session is over: what it changed can no longer be saved.
  pc.status.unsaved_changes = false;
  SetTextScreen(pc);
  ClearScreen(pc);
  for (const char* line : {"This program requires a VGA adapter with more than 150k memory.",
                           "If you do have such a video card, please accept my apologies.",
                           "Program is unable to run on this computer.",
                           "Strike key to return to DOS."}) {
    WriteText(pc, line);
    EndLine(pc);
  }
  WaitForAnyKey(pc);
  CloseOpenSaveFile(program);
}

}  // namespace qvs
