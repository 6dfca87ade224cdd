#pragma once
#include "pc/pc.h"

namespace qvs {

// For "press any key" prompts: what was typed ahead must not answer a
// prompt the user has not seen yet.
void WaitForAnyKey(Pc& pc);

}  // namespace qvs
