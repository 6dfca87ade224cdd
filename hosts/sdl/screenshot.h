#pragma once
// The screenshot key: the PC's screen as the scripted host pictures it
// (640x480, the text screen at 640x400, no pointer, the cursor as a note)
// written as a PNG named with the time into the user's pictures folder.
// Free of SDL.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "pc/pc.h"

namespace qvs {

// "qvsedit-2027-01-02-023105.png" for that local time; no character that
// a file system refuses.
std::string ScreenshotName(const std::tm& local);

// XDG_PICTURES_DIR as a user-dirs.dirs file names it ("$HOME/Pictures" or
// an absolute path); nothing when the file does not name it.
std::optional<std::filesystem::path> PicturesDirFromUserDirs(std::string_view user_dirs,
                                                             const std::filesystem::path& home);

// Writes the picture into `folder` (made when missing) under the name for
// `local`, or with -2, -3... added when that is taken. The file written;
// nothing, with the reason in *why.
std::optional<std::filesystem::path> SaveScreenshot(const Pc& pc, const std::filesystem::path& folder,
                                                    const std::tm& local, std::string* why);

// The user's pictures folder: XDG_PICTURES_DIR (the environment, else
// user-dirs.dirs), else ~/Pictures, on POSIX systems; the Pictures known
// folder on Windows. Nothing where the system names none.
std::optional<std::filesystem::path> PicturesFolder();

}  // namespace qvs
