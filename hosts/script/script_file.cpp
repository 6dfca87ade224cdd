/*
 * Feeds a descriptor to a ScriptReader in pieces of up to 64 KiB and returns the script, the
 * refusal, or the system's reason for a failed open or read.
 */
#include "hosts/script/script_file.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "os/open_file.h"

namespace qvs {

namespace {

ScriptFileResult ReadFrom(int fd) {
  ScriptReader reader;
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ScriptUnreadable{std::strerror(errno)};
    if (n == 0) break;
    // A refusal leaves the loop just as the end of input does; Finish then returns nullopt and
    // fills the error.
    if (!reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) break;
  }
  ScriptError error;
  std::optional<Script> script = reader.Finish(&error);
  if (!script) return error;
  return std::move(*script);
}

}  // namespace

ScriptFileResult ReadScriptFile(const std::string& path) {
  if (path == "-") return ReadFrom(STDIN_FILENO);
  const int fd = OpenForReading(path);
  if (fd == -1) return ScriptUnreadable{std::strerror(errno)};
  ScriptFileResult result = ReadFrom(fd);
  ::close(fd);
  return result;
}

}  // namespace qvs
