#pragma once
#include "app/program.h"

namespace qvs {

// Polls keyboard and mouse until Q or S ends the program.
[[noreturn]] void RunEditingLoop(Program& program);

// One pass of the loop: a key, a pointer read and what they ask for.
void RunEditingPass(Program& program);

// The first star within 3 galaxy units of (gx, gy) in both directions, in
// table order; -1 when there is none.
int FindStarNear(const Galaxy& galaxy, int gx, int gy);

}  // namespace qvs
