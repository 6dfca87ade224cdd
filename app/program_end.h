#pragma once
// The three ways the program ends. Each does its steps on the screen and
// then unwinds to the top by throwing ProgramEnded; none calls exit().
#include "app/program.h"

namespace qvs {

[[noreturn]] void QuitProgram(Program& program);
// `reason` names the file and what was wrong with it, for the host to tell.
[[noreturn]] void MissingFileExit(Program& program, std::string reason = {});
// Called by RunProgram when a Failure (or any other failure) reaches the
// top; shows the four lines and waits for a key. Returns normally, or
// passes on a HostStop raised while it waits.
void ErrorExit(Program& program);

}  // namespace qvs
