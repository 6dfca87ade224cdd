#pragma once
// Files opened by the path's own characters: UTF-16 on Windows, bytes
// elsewhere, and always as bytes (no line-end translation).
#include <cstdio>
#include <filesystem>
#include <string>

namespace qvs {

// std::fopen with `mode` ("rb", "wb"); nullptr and errno set on failure.
std::FILE* OpenCFile(const std::filesystem::path& path, const char* mode);

// A descriptor for reading the file named by UTF-8 `path`, or -1 and
// errno set.
int OpenForReading(const std::string& path);

}  // namespace qvs
