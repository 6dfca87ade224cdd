#pragma once
#include "app/program.h"

namespace qvs {

// Shows the planetary reserve, adds a typed amount and writes the total.
void AddToReserve(Program& program);

}  // namespace qvs
