#pragma once
// The save file opened for a session or the reserve, or the missing-file
// end when there is none or it is empty.
#include <memory>

#include "savegame/file_layer.h"

namespace qvs {

// Opens the save file; throws ProgramEnded (the missing-file end, its
// reason naming the file) when there is none, or when it is empty, which
// is then closed first.
std::unique_ptr<SaveFile> OpenExistingSaveFile(FileLayer& files);

}  // namespace qvs
