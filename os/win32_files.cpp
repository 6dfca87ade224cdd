// The save file's system calls through Win32 handles: UTF-16 paths, so a
// game folder with any name works; positioned reads and writes;
// FlushFileBuffers as the durable point.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "os/files.h"
#include "os/system_text.h"

namespace qvs::os {

struct FileAccess {
  static File Make(HANDLE handle) { return File(reinterpret_cast<std::intptr_t>(handle)); }
  static HANDLE Handle(const File& file) {
    if (!file.IsOpen()) throw SystemError("the file is not open");
    return reinterpret_cast<HANDLE>(file.native_);
  }
};

namespace {

[[noreturn]] void Refused(DWORD error) { throw SystemError(Win32ErrorText(error)); }
[[noreturn]] void Refused(const char* what, const std::filesystem::path& path, DWORD error) {
  throw SystemError(std::string(what) + " " + path.string() + ": " + Win32ErrorText(error));
}

HANDLE Handle(const File& file) { return FileAccess::Handle(file); }

// One call moves at most this much, so a length always fits a DWORD.
constexpr std::size_t kLargestTransfer = 1u << 30;

OVERLAPPED At(std::int64_t pos) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(pos) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(pos) >> 32);
  return at;
}

// Shared as a POSIX descriptor is: others may read, write, rename or
// remove the file meanwhile, as the game or a file manager might.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

BY_HANDLE_FILE_INFORMATION InformationOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) Refused(GetLastError());
  return info;
}

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

File::~File() {
  if (IsOpen()) CloseHandle(reinterpret_cast<HANDLE>(native_));
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) CloseHandle(reinterpret_cast<HANDLE>(native_));
    native_ = std::exchange(other.native_, kNone);
  }
  return *this;
}

std::int64_t File::Length() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(Handle(*this), &size)) Refused(GetLastError());
  return static_cast<std::int64_t>(size.QuadPart);
}

std::size_t File::ReadAt(std::int64_t pos, std::span<std::uint8_t> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    OVERLAPPED at = At(pos + static_cast<std::int64_t>(done));
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min(out.size() - done, kLargestTransfer));
    if (!ReadFile(Handle(*this), out.data() + done, want, &got, &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;  // at or past the end
      Refused(error);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void File::WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const DWORD want = static_cast<DWORD>(std::min(data.size() - done, kLargestTransfer));
    OVERLAPPED at = At(pos + static_cast<std::int64_t>(done));
    DWORD put = 0;
    if (!WriteFile(Handle(*this), data.data() + done, want, &put, &at)) Refused(GetLastError());
    if (put == 0) throw SystemError("nothing written");
    done += put;
  }
}

void File::Sync() {
  if (!FlushFileBuffers(Handle(*this))) Refused(GetLastError());
}

void File::Close() {
  const HANDLE handle = Handle(*this);
  native_ = kNone;
  if (!CloseHandle(handle)) Refused(GetLastError());
}

FileIdentity File::Identity() const { return IdentityOf(InformationOf(Handle(*this))); }

bool File::Removed() const {
  FILE_STANDARD_INFO standard{};
  if (!GetFileInformationByHandleEx(Handle(*this), FileStandardInfo, &standard, sizeof standard))
    Refused(GetLastError());
  return standard.DeletePending != 0;  // gone once closed
}

bool File::IsRegular() const {
  if (GetFileType(Handle(*this)) != FILE_TYPE_DISK) return false;
  return (InformationOf(Handle(*this)).dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// A read-only file opens for writing for no one, administrators included;
// the open is refused before this is asked.
bool File::NoOneMayWrite() const {
  return (InformationOf(Handle(*this)).dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A new file inherits its folder's permissions, as the save file did.
void File::LendOwnerAndModeTo(File&) const {}

File OpenExisting(const std::filesystem::path& path, Lookup* lookup) {
  *lookup = Lookup::Found;
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return FileAccess::Make(handle);
  const DWORD error = GetLastError();
  if (!IsMissing(error)) Refused(error);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool dangling =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  *lookup = dangling ? Lookup::DanglingLink : Lookup::Missing;
  return File();
}

std::optional<FileIdentity> IdentityAt(const std::filesystem::path& path) {
  // No access asked for: only to learn which file the name leads to.
  const HANDLE named = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (IsMissing(error)) return std::nullopt;
    Refused(error);
  }
  const File file = FileAccess::Make(named);
  return file.Identity();
}

std::pair<File, std::filesystem::path> CreateTemporary(const std::filesystem::path& stem) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path name = stem;
    name += L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
    const HANDLE copy = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (copy != INVALID_HANDLE_VALUE) return {FileAccess::Make(copy), name};
    if (GetLastError() != ERROR_FILE_EXISTS) Refused(GetLastError());
  }
  Refused(ERROR_FILE_EXISTS);
}

void RemoveStaleTemporaries(const std::filesystem::path& stem) {
  std::filesystem::path dir = stem.parent_path();
  if (dir.empty()) dir = ".";
  const std::wstring prefix = stem.filename().wstring() + L".";
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code error;
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    const std::wstring name = it->path().filename().wstring();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::wstring ending = name.substr(prefix.size());
    // CreateTemporary's ending: digits, a dash, digits.
    const auto dash = ending.find(L'-');
    if (dash == std::wstring::npos || dash == 0 || dash + 1 == ending.size() ||
        ending.find_first_not_of(L"0123456789-") != std::wstring::npos)
      continue;
    std::error_code ignored;
    if (it->is_regular_file(ignored) && std::filesystem::last_write_time(it->path(), ignored) < old)
      std::filesystem::remove(it->path(), ignored);
  }
}

bool File::TryLock() {
  // A byte far past any end: Windows' locks are mandatory for the range
  // they cover, and the file must stay readable to those who check it.
  OVERLAPPED at = At(std::int64_t{1} << 62);
  if (LockFileEx(Handle(*this), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
    return true;
  const DWORD error = GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return false;
  Refused(error);
}

File OpenToRead(const std::filesystem::path& path, Lookup* lookup) {
  *lookup = Lookup::Found;
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return FileAccess::Make(handle);
  const DWORD error = GetLastError();
  if (!IsMissing(error)) Refused("cannot open", path, error);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool dangling =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  *lookup = dangling ? Lookup::DanglingLink : Lookup::Missing;
  return File();
}

File CreateNew(const std::filesystem::path& path, const File*) {
  // Shared for reading and removal, so a second start can look at it and
  // its owner can remove it while it is open.
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) Refused("cannot create", path, GetLastError());
  return FileAccess::Make(handle);
}

// NTFS makes a name durable with the file's own flush; nothing to sync.
void SyncFolderOf(const std::filesystem::path&) {}

void ReplaceName(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Write-through: the rename is on the disk when the call returns, as
  // the folder's fsync makes it on POSIX.
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Refused(GetLastError());
}

void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                  const File*) {
  // CREATE_NEW: a file that appeared meanwhile is not overwritten either.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) Refused("cannot create", path, GetLastError());
  File file = FileAccess::Make(handle);
  try {
    file.WriteAt(0, bytes);
    file.Sync();
    file.Close();
  } catch (const SystemError& error) {
    file = File();
    DeleteFileW(path.c_str());
    throw SystemError("cannot write " + path.string() + ": " + error.what());
  }
}

std::optional<std::vector<std::uint8_t>> ReadFileIfThere(const std::filesystem::path& path) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (IsMissing(error)) return std::nullopt;
    Refused("cannot open", path, error);
  }
  const File file = FileAccess::Make(handle);
  return ReadWhole(file, path);
}

void RemoveFile(const std::filesystem::path& path) {
  if (DeleteFileW(path.c_str())) return;
  const DWORD error = GetLastError();
  if (IsMissing(error)) return;
  Refused("cannot remove", path, error);
}

std::string MissingFileReason() { return Win32ErrorText(ERROR_FILE_NOT_FOUND); }

}  // namespace qvs::os
