#pragma once
// Shared by the file layers of both kinds of system (posix_file_layer.cpp,
// win32_file_layer.cpp): where one file lives and how messages name it.
#include <filesystem>
#include <string>

namespace qvs {

// The current directory's files by their bare names, as the user sees
// them from where the program was started; others by their path.
std::string ShownName(const std::filesystem::path& dir, const std::string& entry);

// One file of a directory: the directory, its entry there and its name in
// messages.
struct SaveFilePlace {
  std::filesystem::path dir;
  std::string entry;
  std::string shown;
  std::filesystem::path Path() const { return dir / entry; }
};

}  // namespace qvs
