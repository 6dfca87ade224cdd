// The save file through POSIX descriptors.
#include "savegame/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "savegame/save_file_place.h"
#include "base/ends.h"

namespace qvs {

namespace {

[[noreturn]] void SystemFailure(const std::string& what, int error) {
  throw Failure(what + ": " + std::strerror(error));
}

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void CloseQuietly(int fd) {
  if (fd >= 0) ::close(fd);
}

// Writes all of `data` at the descriptor's position; false with errno set
// when the system refuses.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncRetrying(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

using Place = SaveFilePlace;

class DescriptorFile : public SaveFile {
 public:
  DescriptorFile(int fd, Place place, bool created)
      : fd_(fd), place_(std::move(place)), created_(created) {}
  ~DescriptorFile() override { CloseQuietly(fd_); }
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;

  std::string Name() const override { return place_.shown; }

  std::int64_t Length() override { return static_cast<std::int64_t>(Status().st_size); }

  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    CheckPosition(pos);
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::pread(OpenFd(), out.data() + done, out.size() - done,
                                static_cast<off_t>(pos + static_cast<std::int64_t>(done)));
      if (n < 0) {
        if (errno == EINTR) continue;
        SystemFailure(Name() + ": cannot read", errno);
      }
      if (n == 0) break;  // end of file
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
    CheckPosition(pos);
    // The file is only patched: a write reaching past its end would extend it.
    if (pos + static_cast<std::int64_t>(data.size()) > Length())
      throw Failure(Name() + ": a write would reach past the end of the file");
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::pwrite(OpenFd(), data.data() + done, data.size() - done,
                                 static_cast<off_t>(pos + static_cast<std::int64_t>(done)));
      if (n < 0) {
        if (errno == EINTR) continue;
        SystemFailure(Name() + ": cannot write", errno);
      }
      if (n == 0) throw Failure(Name() + ": cannot write: nothing written");
      done += static_cast<std::size_t>(n);
    }
  }

  void Flush() override {
    if (!SyncRetrying(OpenFd())) SystemFailure(Name() + ": cannot flush to the disk", errno);
  }

  void Close() override {
    const int fd = OpenFd();
    fd_ = -1;
    // Not retried on EINTR: on Linux the descriptor is gone either way.
    if (::close(fd) != 0 && errno != EINTR) SystemFailure(Name() + ": cannot close", errno);
  }

  bool StillAtItsName() override {
    const struct stat open = Status();
    if (open.st_nlink == 0) return false;  // removed
    struct stat named {};
    if (::stat(place_.Path().c_str(), &named) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) return false;
      SystemFailure(Name() + ": cannot look the name up", errno);
    }
    return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
  }

  void Backup() override {
    const struct stat source = Status();
    std::string entry;
    try {
      entry = FindNameIgnoringCase(place_.dir, kBackupFileName);
    } catch (const Failure&) {
      // A directory that cannot be listed still takes the name as it is.
    }
    if (entry.empty()) entry = std::string(kBackupFileName);
    const Place backup{place_.dir, entry, ShownName(place_.dir, entry)};
    const std::string why = "cannot back " + Name() + " up to " + backup.shown;

    // Made whole under a name of its own and only then moved onto the
    // backup's name, so a failed copy never costs the older backup.
    std::string temporary = backup.Path().string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) SystemFailure(why, errno);
    auto give_up = [&](int error) {
      CloseQuietly(fd);
      ::unlink(temporary.c_str());
      SystemFailure(why, error);
    };
    ::fchmod(fd, source.st_mode & 0666);  // as readable as the save file; best effort
    std::vector<std::uint8_t> chunk(64 * 1024);
    for (std::int64_t pos = 0;;) {
      const ssize_t n = ::pread(OpenFd(), chunk.data(), chunk.size(), static_cast<off_t>(pos));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) give_up(errno);
      if (n == 0) break;
      if (!WriteAll(fd, chunk.data(), static_cast<std::size_t>(n))) give_up(errno);
      pos += n;
    }
    if (!SyncRetrying(fd)) give_up(errno);
    if (::close(fd) != 0 && errno != EINTR) {
      const int error = errno;
      ::unlink(temporary.c_str());
      SystemFailure(why, error);
    }
    if (::rename(temporary.c_str(), backup.Path().c_str()) != 0) {
      const int error = errno;
      ::unlink(temporary.c_str());
      SystemFailure(why, error);
    }
    SyncDirectory(why);
  }

  bool CloseAsMissing() override {
    if (created_) {
      // Best effort: should the checks fail, the empty file stays, as it
      // always did, and the end goes on.
      try {
        if (Length() == 0 && StillAtItsName()) ::unlink(place_.Path().c_str());
      } catch (const Failure&) {
      }
    }
    Close();
    return created_;
  }

 private:
  int OpenFd() const {
    if (fd_ < 0) throw Failure(Name() + ": not open");
    return fd_;
  }
  struct stat Status() const {
    struct stat st {};
    if (::fstat(OpenFd(), &st) != 0) SystemFailure(Name() + ": cannot stat", errno);
    return st;
  }
  void CheckPosition(std::int64_t pos) const {
    if (pos < 0) throw Failure(Name() + ": negative position");
  }
  // The rename is durable only once the directory is. A directory we may
  // not open for reading cannot be synced; the copy itself is on the disk.
  void SyncDirectory(const std::string& why) const {
    const int dir = OpenRetrying(place_.dir.string(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    const bool synced = SyncRetrying(dir) || errno == EINVAL;
    const int error = errno;
    ::close(dir);
    if (!synced) SystemFailure(why, error);
  }

  int fd_;
  Place place_;
  bool created_;
};

class DirectoryFileLayer : public FileLayer {
 public:
  explicit DirectoryFileLayer(std::filesystem::path dir) : dir_(std::move(dir)) {}

  std::unique_ptr<SaveFile> OpenSaveFile() override {
    std::vector<std::string> candidates = SaveFileCandidates(dir_);
    // A file that appears between the look and the create is opened, not
    // truncated (never O_TRUNC) and not taken for one we created.
    for (int attempt = 0; attempt < 3; ++attempt) {
      for (const std::string& entry : candidates) {
        const Place place{dir_, entry, ShownName(dir_, entry)};
        const int fd = OpenRetrying(place.Path().string(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) return Checked(fd, place, false);
        if (errno != ENOENT) SystemFailure(place.shown, errno);
      }
      const std::string entry(kSaveFileName);
      const Place place{dir_, entry, ShownName(dir_, entry)};
      const int fd = OpenRetrying(place.Path().string(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_CREAT | O_EXCL, 0666);
      if (fd >= 0) return Checked(fd, place, true);
      if (errno != EEXIST) SystemFailure(place.shown + ": cannot create", errno);
      candidates = {entry};
    }
    throw Failure(std::string(kSaveFileName) + ": appears and disappears; not opened");
  }

 private:
  static std::unique_ptr<SaveFile> Checked(int fd, const Place& place, bool created) {
    auto file = std::make_unique<DescriptorFile>(fd, place, created);
    // A FIFO or device of that name opens, but is no save file.
    struct stat st {};
    if (::fstat(fd, &st) != 0) SystemFailure(place.shown + ": cannot stat", errno);
    if (!S_ISREG(st.st_mode)) throw Failure(place.shown + ": not a regular file");
    return file;
  }

  std::filesystem::path dir_;
};

}  // namespace

std::unique_ptr<FileLayer> MakeDirectoryFileLayer(std::filesystem::path dir) {
  return std::make_unique<DirectoryFileLayer>(std::move(dir));
}

}  // namespace qvs
