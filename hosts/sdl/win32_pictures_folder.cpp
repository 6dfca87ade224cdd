/*
 * Asks the Windows shell for the user's Pictures folder, creating it if needed.
 */
#include <windows.h>
#include <shlobj.h>

#include "hosts/sdl/screenshot.h"

namespace qvs {

std::optional<std::filesystem::path> PicturesFolder() {
  PWSTR pictures = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &pictures))) {
    // The buffer is the caller's to free even after a failure.
    CoTaskMemFree(pictures);
    return std::nullopt;
  }
  std::filesystem::path folder(pictures);
  CoTaskMemFree(pictures);
  return folder;
}

}  // namespace qvs
