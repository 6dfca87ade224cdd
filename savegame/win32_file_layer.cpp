// The save file through Win32 handles: UTF-16 paths, so a game folder
// with any name works; positioned reads and writes; FlushFileBuffers as
// the durable point.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "savegame/file_layer.h"
#include "savegame/save_file_place.h"
#include "base/ends.h"
#include "os/system_text.h"

namespace qvs {

namespace {

[[noreturn]] void SystemFailure(const std::string& what, DWORD error) {
  throw Failure(what + ": " + Win32ErrorText(error));
}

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

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Which file a handle leads to, whatever its name.
struct FileIdentity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
  bool operator==(const FileIdentity&) const = default;
};

bool IdentityOf(HANDLE handle, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  *identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return true;
}

// Reads up to `size` bytes at `pos`; false with the error when refused.
bool ReadAtOnce(HANDLE handle, std::int64_t pos, std::uint8_t* data, std::size_t size, DWORD* got,
                DWORD* error) {
  OVERLAPPED at = At(pos);
  *got = 0;
  if (ReadFile(handle, data, static_cast<DWORD>(std::min(size, kLargestTransfer)), got, &at)) return true;
  *error = GetLastError();
  if (*error == ERROR_HANDLE_EOF) {  // at or past the end
    *got = 0;
    return true;
  }
  return false;
}

bool WriteWhole(HANDLE handle, const std::uint8_t* data, std::size_t size, DWORD* error) {
  std::size_t done = 0;
  while (done < size) {
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(std::min(size - done, kLargestTransfer));
    if (!WriteFile(handle, data + done, want, &put, nullptr)) {
      *error = GetLastError();
      return false;
    }
    if (put == 0) {
      *error = ERROR_WRITE_FAULT;
      return false;
    }
    done += put;
  }
  return true;
}

class HandleFile : public SaveFile {
 public:
  HandleFile(HANDLE handle, SaveFilePlace place, bool created)
      : handle_(handle), place_(std::move(place)), created_(created) {}
  ~HandleFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HandleFile(const HandleFile&) = delete;
  HandleFile& operator=(const HandleFile&) = delete;

  std::string Name() const override { return place_.shown; }

  std::int64_t Length() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(OpenHandle(), &size)) SystemFailure(Name() + ": cannot stat", GetLastError());
    return static_cast<std::int64_t>(size.QuadPart);
  }

  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    CheckPosition(pos);
    std::size_t done = 0;
    while (done < out.size()) {
      DWORD got = 0, error = 0;
      if (!ReadAtOnce(OpenHandle(), pos + static_cast<std::int64_t>(done), out.data() + done,
                      out.size() - done, &got, &error))
        SystemFailure(Name() + ": cannot read", error);
      if (got == 0) break;  // end of file
      done += got;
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
      const DWORD want = static_cast<DWORD>(std::min(data.size() - done, kLargestTransfer));
      OVERLAPPED at = At(pos + static_cast<std::int64_t>(done));
      DWORD put = 0;
      if (!WriteFile(OpenHandle(), data.data() + done, want, &put, &at))
        SystemFailure(Name() + ": cannot write", GetLastError());
      if (put == 0) throw Failure(Name() + ": cannot write: nothing written");
      done += put;
    }
  }

  void Flush() override {
    if (!FlushFileBuffers(OpenHandle())) SystemFailure(Name() + ": cannot flush to the disk", GetLastError());
  }

  void Close() override {
    const HANDLE handle = OpenHandle();
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) SystemFailure(Name() + ": cannot close", GetLastError());
  }

  bool StillAtItsName() override {
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(OpenHandle(), FileStandardInfo, &standard, sizeof standard))
      SystemFailure(Name() + ": cannot stat", GetLastError());
    if (standard.DeletePending) return false;  // removed, gone once closed
    FileIdentity open;
    if (!IdentityOf(OpenHandle(), &open)) SystemFailure(Name() + ": cannot stat", GetLastError());
    // No access asked for: only to learn which file the name leads to.
    const HANDLE named = CreateFileW(place_.Path().c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (IsMissing(error)) return false;
      SystemFailure(Name() + ": cannot look the name up", error);
    }
    FileIdentity at_name;
    const bool known = IdentityOf(named, &at_name);
    const DWORD error = GetLastError();
    CloseHandle(named);
    if (!known) SystemFailure(Name() + ": cannot look the name up", error);
    return at_name == open;
  }

  void Backup() override {
    std::string entry;
    try {
      entry = FindNameIgnoringCase(place_.dir, kBackupFileName);
    } catch (const Failure&) {
      // A directory that cannot be listed still takes the name as it is.
    }
    if (entry.empty()) entry = std::string(kBackupFileName);
    const SaveFilePlace backup{place_.dir, entry, ShownName(place_.dir, entry)};
    const std::string why = "cannot back " + Name() + " up to " + backup.shown;

    // Made whole under a name of its own and only then moved onto the
    // backup's name, so a failed copy never costs the older backup.
    std::filesystem::path temporary;
    HANDLE copy = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && copy == INVALID_HANDLE_VALUE; ++attempt) {
      temporary = backup.Path();
      temporary += L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
      copy = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      if (copy == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
        SystemFailure(why, GetLastError());
    }
    if (copy == INVALID_HANDLE_VALUE) SystemFailure(why, ERROR_FILE_EXISTS);
    auto give_up = [&](DWORD error) {
      CloseHandle(copy);
      DeleteFileW(temporary.c_str());
      SystemFailure(why, error);
    };
    std::vector<std::uint8_t> chunk(64 * 1024);
    for (std::int64_t pos = 0;;) {
      DWORD got = 0, error = 0;
      if (!ReadAtOnce(OpenHandle(), pos, chunk.data(), chunk.size(), &got, &error)) give_up(error);
      if (got == 0) break;
      if (!WriteWhole(copy, chunk.data(), got, &error)) give_up(error);
      pos += got;
    }
    if (!FlushFileBuffers(copy)) give_up(GetLastError());
    if (!CloseHandle(copy)) {
      const DWORD error = GetLastError();
      DeleteFileW(temporary.c_str());
      SystemFailure(why, error);
    }
    // Write-through: the rename is on the disk when the call returns, as
    // the directory's fsync makes it on POSIX.
    if (!MoveFileExW(temporary.c_str(), backup.Path().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD error = GetLastError();
      DeleteFileW(temporary.c_str());
      SystemFailure(why, error);
    }
  }

  bool CloseAsMissing() override {
    if (created_) {
      // Best effort: should the checks fail, the empty file stays, as it
      // always did, and the end goes on.
      try {
        if (Length() == 0 && StillAtItsName()) RemoveIfStillEmpty();
      } catch (const Failure&) {
      }
    }
    Close();
    return created_;
  }

 private:
  HANDLE OpenHandle() const {
    if (handle_ == INVALID_HANDLE_VALUE) throw Failure(Name() + ": not open");
    return handle_;
  }
  void CheckPosition(std::int64_t pos) const {
    if (pos < 0) throw Failure(Name() + ": negative position");
  }
  // Removes the file through a handle of its own, asked for only now: it
  // is granted while no other program holds the file without letting it be
  // removed, and it is checked to be this file, still empty, so nothing
  // that was written or put under the name meanwhile is lost.
  void RemoveIfStillEmpty() const {
    const HANDLE remover = CreateFileW(place_.Path().c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (remover == INVALID_HANDLE_VALUE) return;
    FileIdentity ours, named;
    LARGE_INTEGER size{};
    if (IdentityOf(OpenHandle(), &ours) && IdentityOf(remover, &named) && ours == named &&
        GetFileSizeEx(remover, &size) && size.QuadPart == 0) {
      FILE_DISPOSITION_INFO remove{TRUE};
      SetFileInformationByHandle(remover, FileDispositionInfo, &remove, sizeof remove);
    }
    CloseHandle(remover);
  }

  HANDLE handle_;
  SaveFilePlace place_;
  bool created_;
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
    std::vector<std::string> candidates = SaveFileCandidates(dir_);
    // A file that appears between the look and the create is opened, not
    // truncated (never CREATE_ALWAYS or TRUNCATE_EXISTING) and not taken
    // for one we created.
    for (int attempt = 0; attempt < 3; ++attempt) {
      for (const std::string& entry : candidates) {
        const SaveFilePlace place{dir_, entry, ShownName(dir_, entry)};
        const HANDLE handle = CreateFileW(place.Path().c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return Checked(handle, place, false);
        const DWORD error = GetLastError();
        if (!IsMissing(error)) SystemFailure(place.shown, error);
      }
      const std::string entry(kSaveFileName);
      const SaveFilePlace place{dir_, entry, ShownName(dir_, entry)};
      const HANDLE handle = CreateFileW(place.Path().c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle != INVALID_HANDLE_VALUE) return Checked(handle, place, true);
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS) SystemFailure(place.shown + ": cannot create", error);
      candidates = {entry};
    }
    throw Failure(std::string(kSaveFileName) + ": appears and disappears; not opened");
  }

 private:
  static std::unique_ptr<SaveFile> Checked(HANDLE handle, const SaveFilePlace& place, bool created) {
    auto file = std::make_unique<HandleFile>(handle, place, created);
    if (!IsRegularFile(handle)) throw Failure(place.shown + ": not a regular file");
    return file;
  }

  std::filesystem::path dir_;
};

}  // namespace

std::unique_ptr<FileLayer> MakeDirectoryFileLayer(std::filesystem::path dir) {
  return std::make_unique<DirectoryFileLayer>(std::move(dir));
}

}  // namespace qvs
