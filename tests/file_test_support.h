/*
 * Writes and reads whole files byte for byte through binary streams, and reads an open SaveFile
 * from offset 0 to its end.
 */
#pragma once
// Small file helpers for the file layer tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "savegame/file_layer.h"

namespace qvs::test {

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Length() sizes the buffer, and a short ReadAt fails the test without stopping it.
inline std::string ReadAll(SaveFile& file) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Length()));
  EXPECT_EQ(file.ReadAt(0, bytes), bytes.size());
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace qvs::test
