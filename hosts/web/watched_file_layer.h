#pragma once
// The program's file layer with a bell on it: after every write into the
// save folder the page is told, so it can offer the file for download.
#include <functional>
#include <memory>

#include "savegame/file_layer.h"

namespace qvs {

std::unique_ptr<FileLayer> WatchWrites(std::unique_ptr<FileLayer> files,
                                       std::function<void()> on_write);

}  // namespace qvs
