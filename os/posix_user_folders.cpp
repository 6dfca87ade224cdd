/*
 * Builds per-user folder paths on POSIX from environment variables and swaps one file for another
 * by rename. Both lookups accept a variable only when it starts with a slash and otherwise lean on
 * HOME, held to the same test. No folder is created here, and a returned path need not exist.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "os/user_folders.h"

namespace qvs {

std::optional<std::filesystem::path> SettingsFolder() {
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // The slash test also turns away an empty value, whose first character is the terminating null.
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::nullopt;
    base = std::filesystem::path(home) / ".config";
  }
  return base / "qvsedit";
}

std::optional<std::filesystem::path> PicturesFolder() {
  if (const char* named = std::getenv("XDG_PICTURES_DIR"); named && named[0] == '/') return named;
  const char* home = std::getenv("HOME");
  // HOME is needed even when XDG_CONFIG_HOME is set, since an entry may be written relative to it
  // and both fallbacks start there.
  if (!home || home[0] != '/') return std::nullopt;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path config_dir = config && config[0] == '/'
                                               ? std::filesystem::path(config)
                                               : std::filesystem::path(home) / ".config";
  std::ifstream in(config_dir / "user-dirs.dirs", std::ios::binary);
  if (in) {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto named = PicturesDirFromUserDirs(text, home)) return named;
  }
  // Without a name for it, ~/Pictures where it is, else the home folder.
  std::error_code ec;
  const std::filesystem::path pictures = std::filesystem::path(home) / "Pictures";
  if (std::filesystem::is_directory(pictures, ec)) return pictures;
  return std::filesystem::path(home);
}

bool ReplaceFileWith(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* why) {
  // rename cannot cross file systems, so both paths must lie on the same one. When it fails, `to`
  // keeps its old content.
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  if (why) *why = to.string() + ": " + std::strerror(errno);
  return false;
}

}  // namespace qvs
