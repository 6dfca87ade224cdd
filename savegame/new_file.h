#pragma once
// Whole files beside the save file: one that must not exist yet, such as a
// sample save file or the journal of a save, which never replaces one that
// is there, even one that appears meanwhile; reading and removing them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace qvs {

// Creates `path` holding `bytes`, durable on return. Throws Failure with
// the system's reason when the file exists or cannot be written; a file
// it made but could not fill is removed. Its name in the folder is
// durable too, where the system lets a folder be synced.
void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Every byte of `path`; nothing when there is no such file. Throws Failure
// when it is there but cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileIfThere(const std::filesystem::path& path);

// Removes `path`, durably; a file already gone is no failure. Throws
// Failure with the system's reason when it cannot be removed.
void RemoveFile(const std::filesystem::path& path);

}  // namespace qvs
