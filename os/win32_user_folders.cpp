/*
 * Finds the user's folders and moves one file over another. A folder lookup that fails gives
 * nullopt, and the string the shell allocates is copied into a path before it is freed.
 */
#include <windows.h>
#include <shlobj.h>

#include <cstdlib>

#include "os/system_text.h"
#include "os/user_folders.h"

namespace qvs {

std::optional<std::filesystem::path> SettingsFolder() {
  // %APPDATA% names the roaming folder; set otherwise, it is obeyed, as
  // other programs obey it.
  if (const wchar_t* appdata = _wgetenv(L"APPDATA")) {
    std::filesystem::path base(appdata);
    // An empty or relative value falls through to the shell's lookup, since it would depend on the
    // current directory.
    if (base.is_absolute()) return base / L"QVSEDIT";
  }
  PWSTR roaming = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming))) {
    // The shell requires this call on failure as well.
    CoTaskMemFree(roaming);
    return std::nullopt;
  }
  std::filesystem::path base(roaming);
  CoTaskMemFree(roaming);
  return base / L"QVSEDIT";
}

bool ReplaceFileWith(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* why) {
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  if (why) *why = Utf8FromWide(to.wstring()) + ": " + Win32ErrorText(GetLastError());
  return false;
}

std::optional<std::filesystem::path> PicturesFolder() {
  PWSTR pictures = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &pictures))) {
    CoTaskMemFree(pictures);
    return std::nullopt;
  }
  std::filesystem::path folder(pictures);
  CoTaskMemFree(pictures);
  return folder;
}

}  // namespace qvs
