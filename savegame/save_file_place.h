#pragma once
// Where one file of the save folder lives and how messages name it.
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
