/*
 * Writes standard output with the raw write call, looping because one call may take only part of
 * the text, or be interrupted by a signal before it takes any.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hosts/common/standard_streams.h"

namespace qvs {

void UseBinaryStandardStreams() {}  // POSIX streams never translate

bool WriteStandardOutput(std::string_view text, std::string* why) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = n < 0 ? std::strerror(errno) : "nothing written";
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace qvs
