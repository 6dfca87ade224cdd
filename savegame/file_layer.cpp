#include "savegame/file_layer.h"
#include "screen/failure.h"
namespace qvs { std::unique_ptr<FileLayer> MakeDirectoryFileLayer(std::filesystem::path) { throw Failure("stub"); } }
