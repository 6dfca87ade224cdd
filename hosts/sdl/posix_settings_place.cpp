/*
 * Finds the per-user settings path from the environment, and puts one file in another's place by
 * renaming it; both report failure through the return value.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/sdl/settings.h"

namespace qvs {

std::optional<std::filesystem::path> SettingsFile() {
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::nullopt;
    base = std::filesystem::path(home) / ".config";
  }
  return base / "qvsedit" / "settings.ini";
}

bool ReplaceFileWith(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* why) {
  // On POSIX, rename replaces an existing target in one step but fails across file systems, so
  // both paths must share one.
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  if (why) *why = to.string() + ": " + std::strerror(errno);
  return false;
}

}  // namespace qvs
