/*
 * Extracts the pictures folder from the text of a user-dirs.dirs file, line by line and without
 * touching the disk; a later valid line replaces an earlier one.
 */
#include "os/user_folders.h"

namespace qvs {

std::optional<std::filesystem::path> PicturesDirFromUserDirs(std::string_view user_dirs,
                                                             const std::filesystem::path& home) {
  std::optional<std::filesystem::path> found;
  while (!user_dirs.empty()) {
    const std::size_t end = user_dirs.find('\n');
    std::string_view line = user_dirs.substr(0, end);
    user_dirs = end == std::string_view::npos ? std::string_view() : user_dirs.substr(end + 1);
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    // The key must open the line and the quote must close it, so commented, indented or CR-ended
    // lines are passed over.
    if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
    std::string_view value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    constexpr std::string_view kHome = "$HOME";
    if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      // Leading slashes must go, because joining an absolute path would discard `home`:
      // "$HOME/Pictures" leaves "Pictures", and "$HOME/" leaves nothing and gives `home` itself.
      std::string rest(value.substr(kHome.size()));
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      found = rest.empty() ? home : home / std::u8string(rest.begin(), rest.end());
    } else if (value.starts_with('/')) {
      found = std::filesystem::path(std::u8string(value.begin(), value.end()));
    }
  }
  return found;
}

}  // namespace qvs
