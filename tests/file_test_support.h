#pragma once
// Small file helpers and the save file fixture of the file layer tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/file_layer.h"

#include "support/temp_dir.h"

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

// SAVE7.GAM holding "0123456789", opened through the directory file layer
// in a fresh folder: the start of every system's save file tests.
class SaveFileTest : public ::testing::Test {
 protected:
  // Where the file lies; a system's tests may choose a folder inside dir.
  virtual std::filesystem::path Folder() const { return dir.path(); }

  void SetUp() override {
    folder = Folder();
    std::filesystem::create_directories(folder);
    WriteFile(folder / "SAVE7.GAM", "0123456789");
    file = MakeDirectoryFileLayer(folder)->OpenSaveFile();
  }
  std::string OnDisk() const { return ReadFile(folder / "SAVE7.GAM"); }

  TempDir dir;
  std::filesystem::path folder;
  std::unique_ptr<SaveFile> file;
};

}  // namespace qvs::test
