#pragma once
// The desktop's own dialog for choosing a folder: on Linux the XDG desktop
// portal's file chooser where the session has one, else zenity or
// kdialog; on Windows the system's folder picker.
#include <filesystem>
#include <optional>
#include <string>

namespace qvs {

inline constexpr const char* kFolderDialogTitle =
    "Where is the Quelvast game folder (the one holding SAVE7.GAM)?";

// The folder chosen; nothing for Cancel, or where no dialog can be shown.
std::optional<std::filesystem::path> AskDesktopForFolder();

}  // namespace qvs
