#include "savegame/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "screen/ends.h"

namespace qvs {

namespace {

[[noreturn]] void SystemFailure(const std::string& what, int error) {
  throw Failure(what + ": " + std::strerror(error));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

class DescriptorFile : public SaveFile {
 public:
  DescriptorFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~DescriptorFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;

  std::int64_t Length() override {
    struct stat st {};
    if (::fstat(OpenFd(), &st) != 0) SystemFailure("stat " + name_, errno);
    return static_cast<std::int64_t>(st.st_size);
  }

  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    CheckPosition(pos);
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::pread(OpenFd(), out.data() + done, out.size() - done,
                                static_cast<off_t>(pos + static_cast<std::int64_t>(done)));
      if (n < 0) {
        if (errno == EINTR) continue;
        SystemFailure("read " + name_, errno);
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
      throw Failure("write past the end of " + name_);
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::pwrite(OpenFd(), data.data() + done, data.size() - done,
                                 static_cast<off_t>(pos + static_cast<std::int64_t>(done)));
      if (n < 0) {
        if (errno == EINTR) continue;
        SystemFailure("write " + name_, errno);
      }
      if (n == 0) throw Failure("write " + name_ + ": nothing written");
      done += static_cast<std::size_t>(n);
    }
  }

  void Flush() override {
    while (::fsync(OpenFd()) != 0) {
      if (errno != EINTR) SystemFailure("fsync " + name_, errno);
    }
  }

  void Close() override {
    const int fd = OpenFd();
    fd_ = -1;
    // Not retried on EINTR: on Linux the descriptor is gone either way.
    if (::close(fd) != 0 && errno != EINTR) SystemFailure("close " + name_, errno);
  }

 private:
  int OpenFd() const {
    if (fd_ < 0) throw Failure(name_ + " is not open");
    return fd_;
  }
  void CheckPosition(std::int64_t pos) const {
    if (pos < 0) throw Failure("negative position in " + name_);
  }

  int fd_;
  std::string name_;
};

class DirectoryFileLayer : public FileLayer {
 public:
  explicit DirectoryFileLayer(std::filesystem::path dir) : dir_(std::move(dir)) {}

  std::unique_ptr<SaveFile> OpenSaveFile() override {
    std::string name = FindSaveFileName(dir_);
    int flags = O_RDWR | O_CLOEXEC | O_NOCTTY;
    if (name.empty()) {
      name = std::string(kSaveFileName);
      flags |= O_CREAT;  // never O_TRUNC: an existing file keeps its bytes
    }
    const auto path = (dir_ / name).string();
    int fd;
    do {
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) SystemFailure("open " + path, errno);
    auto file = std::make_unique<DescriptorFile>(fd, path);
    // A FIFO or device of that name opens, but is no save file.
    struct stat st {};
    if (::fstat(fd, &st) != 0) SystemFailure("stat " + path, errno);
    if (!S_ISREG(st.st_mode)) throw Failure(path + " is not a regular file");
    return file;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace

std::string FindSaveFileName(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::directory_iterator entries(dir, error);
  if (error) throw Failure("cannot list " + dir.string() + ": " + error.message());
  std::optional<std::string> best;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    std::string name = entries->path().filename().string();
    if (!EqualsIgnoringCase(name, kSaveFileName)) continue;
    if (name == kSaveFileName) return name;
    if (!best || name < *best) best = std::move(name);
  }
  if (error) throw Failure("cannot list " + dir.string() + ": " + error.message());
  return best.value_or(std::string());
}

void ReadExactly(SaveFile& file, std::int64_t pos, std::span<std::uint8_t> out) {
  if (file.ReadAt(pos, out) != out.size())
    throw Failure("save file ends before position " + std::to_string(pos + static_cast<std::int64_t>(out.size())));
}

std::unique_ptr<FileLayer> MakeDirectoryFileLayer(std::filesystem::path dir) {
  return std::make_unique<DirectoryFileLayer>(std::move(dir));
}

}  // namespace qvs
