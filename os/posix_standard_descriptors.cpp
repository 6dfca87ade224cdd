#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "os/standard_descriptors.h"

namespace qvs {

StandardDescriptors OpenClosedStandardDescriptors() {
  StandardDescriptors result;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    result.was_closed[fd] = true;
    // The lowest free number is this one: the ones below are open by now.
    int opened;
    do {
      opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
      result.usable = false;
      return result;
    }
    if (opened != fd) {
      const bool moved = ::dup2(opened, fd) == fd;
      ::close(opened);
      if (!moved) {
        result.usable = false;
        return result;
      }
    }
  }
  return result;
}

}  // namespace qvs
