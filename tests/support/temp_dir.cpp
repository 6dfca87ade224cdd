/*
 * Ties a temporary folder's life to an object, and lists a folder's entries by name.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <system_error>

#include "support/system.h"

namespace qvs::test {

TempDir::TempDir(std::string_view prefix) : path_(MakeFreshDirectory(std::string(prefix))) {}

TempDir::~TempDir() {
  // Errors go into a code because a destructor must not throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> EntryNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so sorting makes lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

const std::filesystem::path& ProcessTempDir() {
  static const TempDir dir("qvs-process");
  return dir.path();
}

}  // namespace qvs::test
