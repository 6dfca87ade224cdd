#pragma once
// The save file found empty: closed for the missing-file end, which the
// caller takes next.
#include <string>

#include "savegame/file_layer.h"

namespace qvs {

// Closes `file` (removing it again when the open created it) and returns
// why the end is taken, naming the file.
std::string CloseMissingSaveFile(SaveFile& file);

}  // namespace qvs
