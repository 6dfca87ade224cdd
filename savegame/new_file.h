#pragma once
// Writing a file that must not exist yet, such as a sample save file: it
// never replaces one that is there, even one that appears meanwhile.
#include <cstdint>
#include <filesystem>
#include <span>

namespace qvs {

// Creates `path` holding `bytes`, durable on return. Throws Failure with
// the system's reason when the file exists or cannot be written; a file
// it made but could not fill is removed. Its name in the folder is
// durable too, where the system lets a folder be synced.
void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace qvs
