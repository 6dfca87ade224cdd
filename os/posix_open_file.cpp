/*
 * Opens files by their path's bytes, unchanged.
 */
#include <fcntl.h>

#include "os/open_file.h"

namespace qvs {

std::FILE* OpenCFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

// O_CLOEXEC closes the descriptor in programs started by exec.
int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

}  // namespace qvs
