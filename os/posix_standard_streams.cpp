/*
 * Writes standard output straight to its descriptor, past stdio's buffers, and turns broken pipes
 * into write errors.
 */
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "os/standard_streams.h"

namespace qvs {

void UseBinaryStandardStreams() {}  // POSIX streams never translate

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

bool WriteStandardOutput(std::string_view text, std::string* why) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = n < 0 ? std::strerror(errno) : "nothing written";
      return false;
    }
    // A write may be partial: 3 of 10 bytes taken leaves 7 for the next pass.
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace qvs
