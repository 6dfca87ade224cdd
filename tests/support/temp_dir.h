#pragma once
// A folder of its own for a test, made fresh under the system's temporary
// folder and removed with everything in it when the test is done. Names
// come from mkdtemp, so tests running side by side never share one.
#include <filesystem>
#include <string>
#include <string_view>

namespace qvs::test {

class TempDir {
 public:
  // Throws std::runtime_error when no folder can be made.
  explicit TempDir(std::string_view prefix = "qvs-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// One folder for the whole process, removed when it exits: for the fuzz
// targets, which run many inputs one after the other in the same place.
const std::filesystem::path& ProcessTempDir();

}  // namespace qvs::test
