/*
 * Writes a whole text to standard output with raw write calls, reporting failure instead of losing
 * output.
 */
#include "hosts/script/report_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qvs {

bool ReportOutput::Write(std::string_view text, std::string* why) const {
  if (closed_) {
    *why = "standard output is closed";
    return false;
  }
  while (!text.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    // A signal interrupted the call before anything was written; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = n < 0 ? std::strerror(errno) : "nothing written";
      return false;
    }
    // write may take only part of the text, so the loop goes on with the rest.
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace qvs
