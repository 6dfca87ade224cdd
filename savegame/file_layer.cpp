/*
 * Finds the entry a folder holds for a wanted name, whatever its case, and gives callers of
 * SaveFile the whole-read check and the message texts they share. FindNameIgnoringCase does the
 * listing and throws when it fails; SaveFileCandidates turns that failure into fixed names to try,
 * SaveFileOpenedInstead into an empty path. Nothing is remembered between calls, so an answer
 * holds for the folder as it was when listed.
 */
#include "savegame/file_layer.h"

#include <optional>

#include "savegame/save_file_place.h"
#include "os/files.h"
#include "base/ends.h"

namespace qvs {

namespace {

// Compared in the system's own characters (UTF-16 on Windows), so no
// other name in the folder has to be convertible.
template <typename Char>
bool EqualsIgnoringCase(std::basic_string_view<Char> name, std::string_view wanted) {
  if (name.size() != wanted.size()) return false;
  // Only A to Z are folded, whatever the locale: 'S' (83) becomes 83 - 65 + 97 = 115, 's'.
  auto lower = [](auto c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<decltype(c)>(c - 'A' + 'a') : c;
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (lower(name[i]) != static_cast<Char>(static_cast<unsigned char>(lower(wanted[i]))))
      return false;
  }
  return true;
}

}  // namespace

std::string FindNameIgnoringCase(const std::filesystem::path& dir, std::string_view wanted) {
  std::error_code error;
  std::filesystem::directory_iterator entries(dir, error);
  if (error) throw Failure("cannot list " + dir.string() + ": " + error.message());
  std::optional<std::string> best;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    const std::filesystem::path filename = entries->path().filename();
    const auto& native = filename.native();
    if (!EqualsIgnoringCase(std::basic_string_view<std::filesystem::path::value_type>(native),
                            wanted))
      continue;
    std::string name = filename.string();  // the characters of `wanted`, in some case
    if (name == wanted) return name;
    // Listing order is unspecified, so taking the smallest name makes the choice repeatable:
    // "Save7.gam" beats "save7.gam", as 'S' sorts before 's'.
    if (!best || name < *best) best = std::move(name);
  }
  // A failed increment also ends the loop; without this check a partial listing would pass for a
  // complete one.
  if (error) throw Failure("cannot list " + dir.string() + ": " + error.message());
  return best.value_or(std::string());
}

std::string FindSaveFileName(const std::filesystem::path& dir) {
  return FindNameIgnoringCase(dir, kSaveFileName);
}

std::vector<std::string> SaveFileCandidates(const std::filesystem::path& dir) {
  try {
    if (std::string found = FindSaveFileName(dir); !found.empty()) return {found};
    return {};
  } catch (const Failure&) {
    return {std::string(kSaveFileName), "save7.gam"};
  }
}

std::filesystem::path SaveFileOpenedInstead(const std::filesystem::path& named) {
  std::filesystem::path dir = named.parent_path();
  // A bare "save7.gam" has an empty parent path, which cannot be listed.
  if (dir.empty()) dir = ".";
  std::string chosen;
  try {
    chosen = FindSaveFileName(dir);
  } catch (const Failure&) {
    return {};  // a folder that cannot be listed: the exact names are tried
  }
  if (chosen.empty()) return {};
  const std::filesystem::path opened = dir / chosen;
  std::error_code error;
  // Where case is ignored the two names lead to the same file.
  if (!std::filesystem::exists(named, error) || std::filesystem::equivalent(named, opened, error))
    return {};
  // Two separate files: for "save7.gam" named beside a "SAVE7.GAM", the exact match wins and its
  // path is returned.
  return opened;
}

void ReadExactly(SaveFile& file, std::int64_t pos, std::span<std::uint8_t> out) {
  if (file.ReadAt(pos, out) != out.size())
    throw Failure(file.Name() + ": " + TooShortText(file.Length()));
}

std::string FileLayer::MissingReason() const {
  return MissingName() + ": " + os::MissingFileReason();
}

std::string TooShortText(std::int64_t length) {
  return std::to_string(length) + (length == 1 ? " byte" : " bytes") +
         ", too short for a saved game";
}

std::string ShownName(const std::filesystem::path& dir, const std::string& entry) {
  std::error_code error;
  const auto here = std::filesystem::current_path(error);
  // Compared as text, so a linked or relative spelling of the current folder other than "." keeps
  // its path.
  if (dir.empty() || dir == "." || (!error && dir == here)) return entry;
  return (dir / entry).string();
}

}  // namespace qvs
