#pragma once
#include "app/program.h"

namespace qvs {

// Polls keyboard and mouse until Q or S ends the program.
[[noreturn]] void RunEditingLoop(Program& program);

}  // namespace qvs
