#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <string>

#include "savegame/new_file.h"
#include "win32/system_text.h"
#include "screen/ends.h"

namespace qvs {

void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  auto fail = [&](const char* what, DWORD error) {
    throw Failure(std::string(what) + " " + path.string() + ": " + Win32ErrorText(error));
  };
  // CREATE_NEW: a file that appeared meanwhile is not overwritten either.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) fail("cannot create", GetLastError());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD put = 0;
    const BOOL written = WriteFile(handle, bytes.data() + done, want, &put, nullptr);
    if (!written || put == 0) {
      const DWORD error = written ? ERROR_WRITE_FAULT : GetLastError();
      CloseHandle(handle);
      DeleteFileW(path.c_str());
      fail("cannot write", error);
    }
    done += put;
  }
  if (!FlushFileBuffers(handle)) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    fail("cannot write", error);
  }
  if (!CloseHandle(handle)) fail("cannot write", GetLastError());
}

std::optional<std::vector<std::uint8_t>> ReadFileIfThere(const std::filesystem::path& path) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    throw Failure("cannot open " + path.string() + ": " + Win32ErrorText(error));
  }
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> chunk(64 * 1024);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(handle, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
      const DWORD error = GetLastError();
      CloseHandle(handle);
      throw Failure("cannot read " + path.string() + ": " + Win32ErrorText(error));
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
  }
  CloseHandle(handle);
  return bytes;
}

void RemoveFile(const std::filesystem::path& path) {
  if (DeleteFileW(path.c_str())) return;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
  throw Failure("cannot remove " + path.string() + ": " + Win32ErrorText(error));
}

}  // namespace qvs
