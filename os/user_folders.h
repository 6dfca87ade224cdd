#pragma once
// The folders the system keeps for a user's things, and replacing a file
// in one step.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qvs {

// The program's own settings folder: XDG_CONFIG_HOME/qvsedit (else
// ~/.config/qvsedit) on POSIX systems, %APPDATA%\QVSEDIT on Windows.
// Nothing where the system names no such folder.
std::optional<std::filesystem::path> SettingsFolder();

// The user's pictures folder: XDG_PICTURES_DIR (the environment, else
// user-dirs.dirs), else ~/Pictures, else the home folder, on POSIX
// systems; the Pictures known folder on Windows.
std::optional<std::filesystem::path> PicturesFolder();

// XDG_PICTURES_DIR as a user-dirs.dirs file names it ("$HOME/Pictures" or
// an absolute path); nothing when the file does not name it.
std::optional<std::filesystem::path> PicturesDirFromUserDirs(std::string_view user_dirs,
                                                             const std::filesystem::path& home);

// Renames `from` over `to`, replacing it in one step. False, with the
// system's reason in *why.
bool ReplaceFileWith(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* why);

}  // namespace qvs
