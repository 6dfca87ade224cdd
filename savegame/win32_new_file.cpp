/*
 * Creates a file that must not exist yet, writes the bytes, flushes and closes it. A step that
 * fails ends in a Failure carrying the path and the system's error text.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "savegame/new_file.h"
#include "os/system_text.h"
#include "base/ends.h"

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
    // WriteFile takes a 32-bit count, so the data goes out in pieces of at most 1 GiB.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD put = 0;
    const BOOL written = WriteFile(handle, bytes.data() + done, want, &put, nullptr);
    if (!written || put == 0) {
      // The error is read before the cleanup calls, which can replace it. A write that succeeds
      // with zero bytes sets none, so one is supplied.
      const DWORD error = written ? ERROR_WRITE_FAULT : GetLastError();
      CloseHandle(handle);
      // Comes after CloseHandle, because the handle was opened without delete sharing.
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

}  // namespace qvs
