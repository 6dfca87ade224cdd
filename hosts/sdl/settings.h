#pragma once
// What the window remembers from one start to the next: the last game
// folder that held a save file, the scale (F12) and the window's size.
// A small text file of "name=value" lines, read leniently (a line it does
// not know, or a value out of range, is passed over) and written whole.
// Free of SDL.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "pc/display.h"
#include "hosts/sdl/scaling.h"

namespace qvs {

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

struct Settings {
  std::optional<std::filesystem::path> game_folder;
  std::optional<ScaleMode> scale;
  std::optional<WindowSize> window_size;
  bool operator==(const Settings&) const = default;
};

std::string FormatSettings(const Settings& settings);
Settings ParseSettings(std::string_view text);

// The settings in `file`; empty ones when there is no file yet. Nothing,
// with the reason in *why, when it cannot be read.
std::optional<Settings> LoadSettings(const std::filesystem::path& file, std::string* why);

// Writes `file` whole beside it and renames it into place, making its
// folder first, so the file is always the old one or the new one. False,
// with the reason in *why.
bool SaveSettings(const std::filesystem::path& file, const Settings& settings, std::string* why);

// The settings file, settings.ini in the system's settings folder for the
// program (XDG_CONFIG_HOME/qvsedit/, %APPDATA%\QVSEDIT\); nothing where
// the system names none.
std::optional<std::filesystem::path> SettingsFile();

}  // namespace qvs
