// The save file's system calls through POSIX descriptors.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "os/files.h"

namespace qvs::os {

struct FileAccess {
  static File Make(int fd) { return File(fd); }
  static int Fd(const File& file) {
    if (!file.IsOpen()) throw SystemError("the file is not open");
    return static_cast<int>(file.native_);
  }
};

namespace {

[[noreturn]] void Refused(int error) { throw SystemError(std::strerror(error)); }
[[noreturn]] void Refused(const char* what, const std::filesystem::path& path, int error) {
  throw SystemError(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

// A call a signal cut short is made again.
template <typename Call>
auto Retrying(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

int Fd(const File& file) { return FileAccess::Fd(file); }

struct stat StatusOf(const File& file) {
  struct stat st {};
  if (Retrying([&] { return ::fstat(Fd(file), &st); }) != 0) Refused(errno);
  return st;
}

// A name made, moved or removed is durable once its folder is. A folder
// we may not open for reading cannot be synced; the file itself is on the
// disk. Returns 0, or the error.
int SyncFolderOfPath(const std::filesystem::path& path) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  const int fd = Retrying([&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) return 0;
  const int synced = Retrying([&] { return ::fsync(fd); });
  const int error = synced == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace

File::~File() {
  if (IsOpen()) ::close(static_cast<int>(native_));
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) ::close(static_cast<int>(native_));
    native_ = std::exchange(other.native_, kNone);
  }
  return *this;
}

std::int64_t File::Length() const { return static_cast<std::int64_t>(StatusOf(*this).st_size); }

std::size_t File::ReadAt(std::int64_t pos, std::span<std::uint8_t> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = Retrying([&] {
      return ::pread(Fd(*this), out.data() + done, out.size() - done,
                     static_cast<off_t>(pos + static_cast<std::int64_t>(done)));
    });
    if (n < 0) Refused(errno);
    if (n == 0) break;  // end of file
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void File::WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = Retrying([&] {
      return ::pwrite(Fd(*this), data.data() + done, data.size() - done,
                      static_cast<off_t>(pos + static_cast<std::int64_t>(done)));
    });
    if (n < 0) Refused(errno);
    if (n == 0) throw SystemError("nothing written");
    done += static_cast<std::size_t>(n);
  }
}

void File::Sync() {
  if (Retrying([&] { return ::fsync(Fd(*this)); }) != 0) Refused(errno);
}

void File::Close() {
  const int fd = Fd(*this);
  native_ = kNone;
  // Not retried on EINTR: on Linux the descriptor is gone either way.
  if (::close(fd) != 0 && errno != EINTR) Refused(errno);
}

FileIdentity File::Identity() const {
  const struct stat st = StatusOf(*this);
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool File::Removed() const { return StatusOf(*this).st_nlink == 0; }

bool File::IsRegular() const { return S_ISREG(StatusOf(*this).st_mode); }

bool File::NoOneMayWrite() const { return (StatusOf(*this).st_mode & 0222) == 0; }

void File::LendOwnerAndModeTo(File& copy) const {
  const struct stat st = StatusOf(*this);
  // Only root may give a file away; the mode comes after the owner, which
  // would clear set-id bits.
  Retrying([&] { return ::fchown(Fd(copy), st.st_uid, st.st_gid); });
  Retrying([&] { return ::fchmod(Fd(copy), st.st_mode & 0777); });
}

File OpenExisting(const std::filesystem::path& path, Lookup* lookup) {
  *lookup = Lookup::Found;
  const int fd = Retrying([&] { return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY); });
  if (fd >= 0) return FileAccess::Make(fd);
  if (errno != ENOENT) Refused(errno);
  // The name may be there, leading nowhere.
  struct stat link {};
  const bool dangling =
      Retrying([&] { return ::lstat(path.c_str(), &link); }) == 0 && S_ISLNK(link.st_mode);
  *lookup = dangling ? Lookup::DanglingLink : Lookup::Missing;
  return File();
}

std::optional<FileIdentity> IdentityAt(const std::filesystem::path& path) {
  struct stat st {};
  if (Retrying([&] { return ::stat(path.c_str(), &st); }) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    Refused(errno);
  }
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::pair<File, std::filesystem::path> CreateTemporary(const std::filesystem::path& stem) {
  const std::string pattern = stem.string() + ".XXXXXX";
  std::string name;
  const int fd = Retrying([&] {
    name = pattern;  // a failed call may have left its mark in it
    return ::mkostemp(name.data(), O_CLOEXEC);
  });
  if (fd < 0) Refused(errno);
  return {FileAccess::Make(fd), std::filesystem::path(name)};
}

void RemoveStaleTemporaries(const std::filesystem::path& stem) {
  std::filesystem::path dir = stem.parent_path();
  if (dir.empty()) dir = ".";
  const std::string prefix = stem.filename().string() + ".";
  std::error_code error;
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::time(nullptr) - st.st_mtime > 60)
      ::unlink(it->path().c_str());
  }
}

void ReplaceName(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (Retrying([&] { return ::rename(from.c_str(), to.c_str()); }) != 0) Refused(errno);
  if (const int error = SyncFolderOfPath(to)) throw FolderNotSynced(std::strerror(error));
}

bool File::TryLock() {
  // flock, not a process-wide fcntl lock: the lock belongs to this open
  // file, so another open of the same file in this process is refused too.
  if (Retrying([&] { return ::flock(Fd(*this), LOCK_EX | LOCK_NB); }) == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  Refused(errno);
}

File OpenToRead(const std::filesystem::path& path, Lookup* lookup) {
  *lookup = Lookup::Found;
  const int fd =
      Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
  if (fd >= 0) return FileAccess::Make(fd);
  if (errno != ENOENT) Refused("cannot open", path, errno);
  struct stat link {};
  const bool dangling =
      Retrying([&] { return ::lstat(path.c_str(), &link); }) == 0 && S_ISLNK(link.st_mode);
  *lookup = dangling ? Lookup::DanglingLink : Lookup::Missing;
  return File();
}

File CreateNew(const std::filesystem::path& path, const File* like) {
  // O_EXCL refuses a link too, even one leading nowhere.
  const mode_t mode = like ? 0600 : 0666;
  const int fd =
      Retrying([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode); });
  if (fd < 0) Refused("cannot create", path, errno);
  File made = FileAccess::Make(fd);
  if (like) {
    try {
      like->LendOwnerAndModeTo(made);
    } catch (const SystemError&) {  // best effort, as for the backup
    }
  }
  return made;
}

void SyncFolderOf(const std::filesystem::path& path) {
  if (const int error = SyncFolderOfPath(path)) Refused("cannot sync the folder of", path, error);
}

void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                  const File* like) {
  // O_EXCL: a file that appeared meanwhile is not overwritten either.
  // Made private when it is to be like another, until it is.
  const mode_t mode = like ? 0600 : 0666;
  const int fd =
      Retrying([&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode); });
  if (fd < 0) Refused("cannot create", path, errno);
  File made = FileAccess::Make(fd);
  try {
    if (like) {
      try {
        like->LendOwnerAndModeTo(made);
      } catch (const SystemError&) {  // best effort, as for the backup
      }
    }
    made.WriteAt(0, bytes);
    made.Sync();
    made.Close();
  } catch (const SystemError& error) {
    made = File();
    ::unlink(path.c_str());
    throw SystemError("cannot write " + path.string() + ": " + error.what());
  }
  if (const int error = SyncFolderOfPath(path)) Refused("cannot write", path, error);
}

std::optional<std::vector<std::uint8_t>> ReadFileIfThere(const std::filesystem::path& path) {
  const int fd =
      Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Refused("cannot open", path, errno);
  }
  File file = FileAccess::Make(fd);
  bool regular = false;
  try {
    regular = file.IsRegular();
  } catch (const SystemError& error) {
    throw SystemError("cannot read " + path.string() + ": " + error.what());
  }
  if (!regular) Refused("cannot read", path, EINVAL);
  return ReadWhole(file, path);
}

void RemoveFile(const std::filesystem::path& path) {
  if (Retrying([&] { return ::unlink(path.c_str()); }) != 0) {
    if (errno == ENOENT) return;
    Refused("cannot remove", path, errno);
  }
  if (const int error = SyncFolderOfPath(path)) Refused("cannot remove", path, error);
}

std::string MissingFileReason() {
  // The C library's text for ENOENT, whatever the locale.
  return "No such file or directory";
}

}  // namespace qvs::os
