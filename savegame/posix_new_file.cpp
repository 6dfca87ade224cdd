/*
 * Writes a byte span to a path that must not exist yet and flushes it to the disk before closing;
 * a step that fails ends in a Failure with the path and the system's error text.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "savegame/new_file.h"
#include "base/ends.h"

namespace qvs {

void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  auto fail = [&](const char* what, int error) {
    throw Failure(std::string(what) + " " + path.string() + ": " + std::strerror(error));
  };
  // O_EXCL: a file that appeared meanwhile is not overwritten either.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) fail("cannot create", errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // errno is copied first because close and unlink may overwrite it. A write that returns 0
      // sets no errno, so EIO is reported for it.
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(path.c_str());
      fail("cannot write", error);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    fail("cannot write", error);
  }
  if (::close(fd) != 0) fail("cannot write", errno);
}

}  // namespace qvs
