/*
 * Places the settings file under the roaming application data folder, and replaces one file with
 * another in a single move. The shell is asked for the folder only when %APPDATA% is unset or not
 * absolute.
 */
#include <windows.h>
#include <shlobj.h>

#include <cstdlib>

#include "hosts/sdl/settings.h"
#include "win32/system_text.h"

namespace qvs {

std::optional<std::filesystem::path> SettingsFile() {
  // %APPDATA% names the roaming folder; set otherwise, it is obeyed, as
  // other programs obey it.
  if (const wchar_t* appdata = _wgetenv(L"APPDATA")) {
    std::filesystem::path base(appdata);
    if (base.is_absolute()) return base / L"QVSEDIT" / L"settings.ini";
  }
  PWSTR roaming = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming))) {
    CoTaskMemFree(roaming);
    return std::nullopt;
  }
  std::filesystem::path base(roaming);
  CoTaskMemFree(roaming);
  return base / L"QVSEDIT" / L"settings.ini";
}

bool ReplaceFileWith(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* why) {
  // Without MOVEFILE_REPLACE_EXISTING the move would fail whenever `to` exists;
  // MOVEFILE_WRITE_THROUGH holds the return until the move is on the disk.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  if (why) *why = Utf8FromWide(to.wstring()) + ": " + Win32ErrorText(GetLastError());
  return false;
}

}  // namespace qvs
