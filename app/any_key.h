#pragma once
#include "screen/pc.h"

namespace qvs {

// Drops the keys already waiting, then waits for one key of any kind, so
// only a key pressed after the prompt counts.
void WaitForAnyKey(Pc& pc);

}  // namespace qvs
