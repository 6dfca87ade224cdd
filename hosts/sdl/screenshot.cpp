/*
 * Saves the PC's screen as a PNG under a name made from the given time. SaveScreenshot makes the
 * folder first, then looks for a free name, and renders only once it has one. Each failure returns
 * nothing, and why may be null.
 */
#include "hosts/sdl/screenshot.h"

#include <cstdio>
#include <system_error>

#include "hosts/images/cursor_note.h"
#include "hosts/images/png_file.h"
#include "hosts/images/screen_image.h"

namespace qvs {

namespace {

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::string ScreenshotName(const std::tm& local) {
  char name[64];
  // std::tm counts years from 1900 and months from 0, hence the two additions.
  std::snprintf(name, sizeof name, "qvsedit-%04d-%02d-%02d-%02d%02d%02d.png", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return name;
}

std::optional<std::filesystem::path> SaveScreenshot(const Pc& pc,
                                                    const std::filesystem::path& folder,
                                                    const std::tm& local, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    if (why) *why = "cannot make the folder " + Utf8(folder) + ": " + ec.message();
    return std::nullopt;
  }
  const std::string name = ScreenshotName(local);
  std::filesystem::path file = folder / name;
  // Two in the same second: the second gets a number.
  for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n) {
    // Drops the four characters of ".png" and always starts from the plain name, so suffixes never
    // pile up: -2, then -3, up to -999.
    std::string numbered = name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".png";
    file = folder / numbered;
  }
  // The loop also ends when its numbers run out, so the last candidate is checked again before
  // writing, lest an existing picture be overwritten.
  if (std::filesystem::exists(file, ec)) {
    if (why) *why = "no free name for a screenshot in " + Utf8(folder);
    return std::nullopt;
  }
  if (!WritePng(file, RenderScreen(pc), why, CursorNotes(pc))) return std::nullopt;
  return file;
}

}  // namespace qvs
