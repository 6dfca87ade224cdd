#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "savegame/new_file.h"
#include "screen/ends.h"

namespace qvs {

namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
  throw Failure(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool SyncRetrying(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// A name made or removed is durable once its folder is. A folder we may
// not open for reading cannot be synced; the file itself is on the disk.
void SyncFolderOf(const std::filesystem::path& path, const char* what) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  const int fd = OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const bool synced = SyncRetrying(fd) || errno == EINVAL;
  const int error = errno;
  ::close(fd);
  if (!synced) Fail(what, path, error);
}

}  // namespace

void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // O_EXCL: a file that appeared meanwhile is not overwritten either.
  const int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) Fail("cannot create", path, errno);
  auto give_up = [&](int error) {
    ::close(fd);
    ::unlink(path.c_str());
    Fail("cannot write", path, error);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) give_up(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  if (!SyncRetrying(fd)) give_up(errno);
  // Not retried on EINTR: on Linux the descriptor is gone either way.
  if (::close(fd) != 0 && errno != EINTR) {
    const int error = errno;
    ::unlink(path.c_str());
    Fail("cannot write", path, error);
  }
  SyncFolderOf(path, "cannot write");
}

std::optional<std::vector<std::uint8_t>> ReadFileIfThere(const std::filesystem::path& path) {
  const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("cannot open", path, errno);
  }
  std::vector<std::uint8_t> bytes;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
    ::close(fd);
    Fail("cannot read", path, error);
  }
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      Fail("cannot read", path, error);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

void RemoveFile(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT) return;
    Fail("cannot remove", path, errno);
  }
  SyncFolderOf(path, "cannot remove");
}

}  // namespace qvs
