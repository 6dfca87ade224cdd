#pragma once
#include "pc/pc.h"
#include "savegame/file_layer.h"

namespace qvs {

// Shows the planetary reserve, adds a typed amount and writes the total.
void AddToReserve(Pc& pc, FileLayer& files);

}  // namespace qvs
