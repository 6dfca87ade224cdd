#include "savegame/file_layer.h"

#include <optional>

#include "screen/ends.h"

namespace qvs {

namespace {

// Compared in the system's own characters (UTF-16 on Windows), so no
// other name in the folder has to be convertible.
template <typename Char>
bool IsSaveFileName(std::basic_string_view<Char> name) {
  if (name.size() != kSaveFileName.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const Char c = name[i];
    const Char lower = (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
    const char want = kSaveFileName[i];
    const char want_lower = (want >= 'A' && want <= 'Z') ? static_cast<char>(want - 'A' + 'a') : want;
    if (lower != static_cast<Char>(want_lower)) return false;
  }
  return true;
}

}  // namespace

std::string FindSaveFileName(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::directory_iterator entries(dir, error);
  if (error) throw Failure("cannot list " + dir.string() + ": " + error.message());
  std::optional<std::string> best;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    const std::filesystem::path filename = entries->path().filename();
    const auto& native = filename.native();
    if (!IsSaveFileName(std::basic_string_view<std::filesystem::path::value_type>(native))) continue;
    std::string name(native.begin(), native.end());  // the characters of kSaveFileName only
    if (name == kSaveFileName) return name;
    if (!best || name < *best) best = std::move(name);
  }
  if (error) throw Failure("cannot list " + dir.string() + ": " + error.message());
  return best.value_or(std::string());
}

void ReadExactly(SaveFile& file, std::int64_t pos, std::span<std::uint8_t> out) {
  if (file.ReadAt(pos, out) != out.size())
    throw Failure("save file ends before position " + std::to_string(pos + static_cast<std::int64_t>(out.size())));
}

}  // namespace qvs
