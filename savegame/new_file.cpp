/*
 * Hands the write to the os layer and rethrows its SystemError as Failure with the same text;
 * other exceptions pass unchanged.
 */
#include "savegame/new_file.h"

#include "os/files.h"
#include "base/ends.h"

namespace qvs {

void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  try {
    os::WriteNewFile(path, bytes);
  } catch (const os::SystemError& error) {
    throw Failure(error.what());
  }
}

}  // namespace qvs
