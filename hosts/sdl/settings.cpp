/*
 * Turns the settings into "name=value" text and back, and moves that text to and from the disk.
 * SaveSettings formats and writes a neighbouring file, then swaps it in; LoadSettings reads a
 * bounded block of bytes and leaves its meaning to ParseSettings. Folder names cross between text
 * and file system as UTF-8, through PathText and PathOf.
 */
#include "hosts/sdl/settings.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "os/user_folders.h"

namespace qvs {

namespace {

// A larger window than this is no window a desktop gives; the limit keeps
// a damaged file from asking for one.
constexpr int kLargestSide = 16384;

// u8string gives char8_t, which std::string does not take as it is, so the bytes are copied across
// unchanged.
std::string PathText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::filesystem::path PathOf(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The whole text must be one number: "800" passes, while "", "800 " and "+800" give nothing, as
// does a number too large for an int.
std::optional<int> Side(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value <= 0 || value > kLargestSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::filesystem::path> SettingsFile() {
  auto folder = SettingsFolder();
  if (!folder) return std::nullopt;
  return *folder / "settings.ini";
}

std::string FormatSettings(const Settings& settings) {
  std::string out = "# QVSEDIT's settings, rewritten whole at each end of the window\n";
  // A line break inside a name would end its line early: such a folder is
  // not remembered.
  if (settings.game_folder) {
    const std::string folder = PathText(*settings.game_folder);
    if (!folder.empty() && folder.find_first_of("\r\n") == std::string::npos)
      out += "game-folder=" + folder + "\n";
  }
  if (settings.scale)
    out += std::string("scale=") + (*settings.scale == ScaleMode::Fill ? "fill" : "whole") + "\n";
  if (settings.window_size)
    out += "window-size=" + std::to_string(settings.window_size->w) + "x" +
           std::to_string(settings.window_size->h) + "\n";
  return out;
}

Settings ParseSettings(std::string_view text) {
  Settings settings;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The test for npos is needed: npos + 1 wraps to 0, so a last line without a line break would
    // be read again for ever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string_view::npos) continue;
    // Split at the first '=' only, so a folder whose own name holds one stays whole:
    // "game-folder=/a=b" gives "/a=b".
    const std::string_view name = line.substr(0, equals), value = line.substr(equals + 1);
    if (name == "game-folder") {
      std::filesystem::path folder = PathOf(value);
      // A relative folder would mean a different place depending on where the program starts.
      if (folder.is_absolute()) settings.game_folder = folder;
    } else if (name == "scale") {
      if (value == "whole") settings.scale = ScaleMode::Whole;
      if (value == "fill") settings.scale = ScaleMode::Fill;
    } else if (name == "window-size") {
      const std::size_t x = value.find('x');
      if (x == std::string_view::npos) continue;
      // "800x600" gives 800 and 600; "800x600x2" is passed over, since the second side would be
      // "600x2".
      auto w = Side(value.substr(0, x)), h = Side(value.substr(x + 1));
      // Smaller than the picture the window cannot be.
      if (w && h && *w >= kScreenWidth && *h >= kScreenHeight)
        settings.window_size = WindowSize{*w, *h};
    }
  }
  return settings;
}

std::optional<Settings> LoadSettings(const std::filesystem::path& file, std::string* why) {
  std::error_code ec;
  // Only a file known to be missing counts as empty settings; an error while looking goes on to
  // the open below.
  if (!std::filesystem::exists(file, ec) && !ec) return Settings{};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (why) *why = PathText(file) + ": cannot be read";
    return std::nullopt;
  }
  // A settings file is a few lines; a huge one is no settings file.
  std::string text(64 * 1024, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer leaves the stream in a failed state, so the count says what was
  // read.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseSettings(text);
}

bool SaveSettings(const std::filesystem::path& file, const Settings& settings, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    if (why) *why = PathText(file.parent_path()) + ": " + ec.message();
    return false;
  }
  // In the same folder as `file`, so that the swap stays within one file system.
  std::filesystem::path fresh = file;
  fresh += ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << FormatSettings(settings);
    // Closing flushes, so a full disk shows in the test below; the file must also be closed before
    // Windows will remove or rename it.
    out.close();
    if (!out) {
      if (why) *why = PathText(fresh) + ": cannot be written";
      std::filesystem::remove(fresh, ec);
      return false;
    }
  }
  if (!ReplaceFileWith(fresh, file, why)) {
    std::filesystem::remove(fresh, ec);
    return false;
  }
  return true;
}

}  // namespace qvs
