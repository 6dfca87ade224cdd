// The save file through Win32 handles: UTF-16 paths, so a game folder
// with any name works; positioned reads and writes; FlushFileBuffers as
// the durable point.
#include <windows.h>

#include <limits>

#include "savegame/file_layer.h"
#include "win32/system_text.h"
#include "screen/ends.h"

namespace qvs {

namespace {

[[noreturn]] void SystemFailure(const std::string& what, DWORD error) {
  throw Failure(what + ": " + Win32ErrorText(error));
}

// One call moves at most this much, so the length always fits a DWORD.
constexpr std::size_t kLargestTransfer = 1u << 30;

OVERLAPPED At(std::int64_t pos) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(pos) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(pos) >> 32);
  return at;
}

class HandleFile : public SaveFile {
 public:
  HandleFile(HANDLE handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  ~HandleFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HandleFile(const HandleFile&) = delete;
  HandleFile& operator=(const HandleFile&) = delete;

  std::int64_t Length() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(OpenHandle(), &size)) SystemFailure("stat " + name_, GetLastError());
    return static_cast<std::int64_t>(size.QuadPart);
  }

  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    CheckPosition(pos);
    std::size_t done = 0;
    while (done < out.size()) {
      const DWORD want = static_cast<DWORD>(std::min(out.size() - done, kLargestTransfer));
      OVERLAPPED at = At(pos + static_cast<std::int64_t>(done));
      DWORD got = 0;
      if (!ReadFile(OpenHandle(), out.data() + done, want, &got, &at)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF) break;  // at or past the end
        SystemFailure("read " + name_, error);
      }
      if (got == 0) break;  // end of file
      done += got;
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
      const DWORD want = static_cast<DWORD>(std::min(data.size() - done, kLargestTransfer));
      OVERLAPPED at = At(pos + static_cast<std::int64_t>(done));
      DWORD put = 0;
      if (!WriteFile(OpenHandle(), data.data() + done, want, &put, &at))
        SystemFailure("write " + name_, GetLastError());
      if (put == 0) throw Failure("write " + name_ + ": nothing written");
      done += put;
    }
  }

  void Flush() override {
    if (!FlushFileBuffers(OpenHandle())) SystemFailure("fsync " + name_, GetLastError());
  }

  void Close() override {
    const HANDLE handle = OpenHandle();
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) SystemFailure("close " + name_, GetLastError());
  }

 private:
  HANDLE OpenHandle() const {
    if (handle_ == INVALID_HANDLE_VALUE) throw Failure(name_ + " is not open");
    return handle_;
  }
  void CheckPosition(std::int64_t pos) const {
    if (pos < 0) throw Failure("negative position in " + name_);
  }

  HANDLE handle_;
  std::string name_;
};

// What opened must be a file on a disk: not a directory, pipe, console or
// other device that happens to carry the name.
bool IsRegularFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  return (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

class DirectoryFileLayer : public FileLayer {
 public:
  explicit DirectoryFileLayer(std::filesystem::path dir) : dir_(std::move(dir)) {}

  std::unique_ptr<SaveFile> OpenSaveFile() override {
    std::string name = FindSaveFileName(dir_);
    // Never CREATE_ALWAYS or TRUNCATE_EXISTING: an existing file keeps its bytes.
    DWORD disposition = OPEN_EXISTING;
    if (name.empty()) {
      name = std::string(kSaveFileName);
      disposition = OPEN_ALWAYS;
    }
    const std::filesystem::path path = dir_ / name;
    const std::string shown = path.string();
    // Shared as a POSIX open is: the game or a backup may read it meanwhile.
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) SystemFailure("open " + shown, GetLastError());
    auto file = std::make_unique<HandleFile>(handle, shown);
    if (!IsRegularFile(handle)) throw Failure(shown + " is not a regular file");
    return file;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace

std::unique_ptr<FileLayer> MakeDirectoryFileLayer(std::filesystem::path dir) {
  return std::make_unique<DirectoryFileLayer>(std::move(dir));
}

}  // namespace qvs
