#pragma once
// What the three ends show. The ends themselves are thrown (ProgramEnded,
// Failure) from wherever they happen; RunProgram catches them and finishes
// here, once everything below has unwound and let go of its files.
#include "pc/pc.h"

namespace qvs {

void QuitProgram(Pc& pc);
void MissingFileExit(Pc& pc);
// Shows the four lines and waits for a key; a HostStop raised while it
// waits passes on.
void ErrorExit(Pc& pc);

}  // namespace qvs
