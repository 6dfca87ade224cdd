#include "hosts/sdl/game_folder.h"

#include <string_view>
#include <system_error>

namespace qvs {

namespace {

constexpr std::string_view kSaveFileName = "save7.gam";

bool IsSaveFileName(const std::filesystem::path& name) {
  const std::string text = name.string();
  if (text.size() != kSaveFileName.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kSaveFileName[i]) return false;
  }
  return true;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Bytes that are no UTF-8 become U+FFFD, so a folder name in another
// encoding still gives a title the desktop can show.
std::string ValidUtf8(std::string_view bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                     : (lead >> 3) == 0x1E   ? 4 : 0;
    bool ok = length != 0 && i + length <= bytes.size();
    for (std::size_t k = 1; ok && k < length; ++k)
      ok = (static_cast<unsigned char>(bytes[i + k]) >> 6) == 0x2;
    if (ok && length > 1) {
      // Overlong forms, surrogates and values past U+10FFFF are no UTF-8 either.
      char32_t value = lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k)
        value = (value << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = value >= kLeast[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    }
    if (ok) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

}  // namespace

std::optional<std::filesystem::path> GameFolderFor(const std::filesystem::path& path,
                                                   std::string* why) {
  std::error_code ec;
  if (path.empty()) {
    if (why) *why = "an empty name is no folder";
    return std::nullopt;
  }
  if (std::filesystem::is_directory(path, ec)) return path;
  if (IsSaveFileName(path.filename())) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    if (std::filesystem::is_directory(folder, ec)) return folder;
    if (why) *why = "no such folder: " + Quoted(folder);
    return std::nullopt;
  }
  if (why) {
    *why = std::filesystem::exists(path, ec)
               ? Quoted(path) + " is neither a folder nor a file named save7.gam"
               : "no such folder or save7.gam file: " + Quoted(path);
  }
  return std::nullopt;
}

bool HoldsSaveFile(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator entries(folder, ec);
  if (ec) return false;
  for (const auto& entry : entries) {
    std::error_code type_ec;
    if (IsSaveFileName(entry.path().filename()) && entry.is_regular_file(type_ec)) return true;
  }
  return false;
}

bool EnterGameFolder(const std::filesystem::path& folder, std::string* why) {
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  if (!ec) return true;
  if (why) *why = "cannot open the folder " + Quoted(folder) + ": " + ec.message();
  return false;
}

std::string WindowTitleFor(const std::filesystem::path& folder) {
  std::filesystem::path name = folder.filename();
  if (name.empty() && folder.has_relative_path()) name = folder.parent_path().filename();  // "/a/b/"
  if (name.empty() || name == "." || name == "..") name = folder;  // a root has no name
  const std::u8string text = name.u8string();
  return "QVSEDIT \xE2\x80\x93 " +
         ValidUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

}  // namespace qvs
