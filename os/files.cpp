/*
 * Reads an open file into memory, adding its path to any system failure.
 */
#include "os/files.h"

namespace qvs::os {

std::vector<std::uint8_t> ReadWhole(const File& file, const std::filesystem::path& path) {
  try {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Length()));
    // Drops the unread tail if the file shrank after Length().
    bytes.resize(file.ReadAt(0, bytes));
    return bytes;
  } catch (const SystemError& error) {
    throw SystemError("cannot read " + path.string() + ": " + error.what());
  }
}

}  // namespace qvs::os
