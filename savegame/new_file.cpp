#include "savegame/new_file.h"

#include "base/ends.h"
#include "os/files.h"

namespace qvs {

void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  try {
    os::WriteNewFile(path, bytes);
  } catch (const os::SystemError& error) {
    throw Failure(error.what());
  }
}

}  // namespace qvs
