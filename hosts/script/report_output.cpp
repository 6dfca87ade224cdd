#include "hosts/script/report_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qvs {

ReportOutput ReportOutput::Claim() {
  if (::fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF) return ReportOutput(false);
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd != -1 && fd != STDOUT_FILENO) {
    // Standard input is closed as well and got the number: move it to
    // standard output and leave standard input as it was.
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  return ReportOutput(true);
}

bool ReportOutput::Write(std::string_view text, std::string* why) const {
  if (closed_) {
    *why = "standard output is closed";
    return false;
  }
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
