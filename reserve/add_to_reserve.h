#pragma once
#include "savegame/file_layer.h"
#include "savegame/guarded_write.h"
#include "pc/pc.h"

namespace qvs {

// Shows the planetary reserve, adds a typed amount and writes the total.
void AddToReserve(Pc& pc, FileLayer& files, const WritePolicy& writes = {});

}  // namespace qvs
