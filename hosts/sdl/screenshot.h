#pragma once
// The screenshot key: the PC's screen as the scripted host pictures it
// (640x480, the text screen at 640x400, no pointer, the cursor as a note)
// written as a PNG named with the time into the user's pictures folder.
// Free of SDL.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "pc/pc.h"

namespace qvs {

// "qvsedit-2027-01-02-023105.png" for that local time; no character that
// a file system refuses.
std::string ScreenshotName(const std::tm& local);

// Writes the picture into `folder` (made when missing) under the name for
// `local`, or with -2, -3... added when that is taken. The file written;
// nothing, with the reason in *why.
std::optional<std::filesystem::path> SaveScreenshot(const Pc& pc,
                                                    const std::filesystem::path& folder,
                                                    const std::tm& local, std::string* why);

}  // namespace qvs
