#pragma once
// The program's file layer with a bell on it: after every write into the
// save folder the page is told which file changed, so it can offer the
// file for download.
#include <functional>
#include <memory>

#include "savegame/file_layer.h"

namespace qvs {

enum class WrittenFile { Save, Backup };

std::unique_ptr<FileLayer> WatchWrites(std::unique_ptr<FileLayer> files,
                                       std::function<void(WrittenFile)> on_write);

}  // namespace qvs
