/*
 * Sets the screen for each way the program ends and shows its message, switching to text mode
 * before writing; only the error end waits for a key.
 */
#include "app/program_end.h"

#include "screen/any_key.h"
#include "screen/procedures.h"
#include "screen/services.h"

namespace qvs {

void QuitProgram(Pc& pc) {
  MouseCall(pc, 2);
  SetTextScreen(pc);
  ClearScreen(pc);
}

void MissingFileExit(Pc& pc) {
  SetTextScreen(pc);
  WriteText(pc, "Unable to find SAVE7.GAM file.  Are we in the right directory?");
  EndLine(pc);
}

// The flag is cleared first, so a HostStop raised during the wait finds it already false.
void ErrorExit(Pc& pc) {
  // The session is over: what it changed can no longer be saved.
  pc.status.unsaved_changes = false;
  SetTextScreen(pc);
  ClearScreen(pc);
  for (const char* line :
       {"This program requires a VGA adapter with more than 150k memory.",
        "If you do have such a video card, please accept my apologies.",
        "Program is unable to run on this computer.", "Strike key to return to DOS."}) {
    WriteText(pc, line);
    EndLine(pc);
  }
  WaitForAnyKey(pc);
}

}  // namespace qvs
