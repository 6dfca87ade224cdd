/*
 * Finds the game folder a path stands for, tests a folder for a save file, enters it and makes the
 * window title from it. GameFolderFor and HoldsSaveFile share IsSaveFileName, so they accept the
 * same spellings. The checks on a path and the change of directory take an error_code, so a
 * refusal there becomes a false or empty result, not an exception.
 */
#include "hosts/sdl/game_folder.h"

#include <string_view>
#include <system_error>

#include "hosts/common/plain_text.h"

namespace qvs {

namespace {

// Has to stay in lower case, because IsSaveFileName folds only the name it is given.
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

// Appended rather than "'" + text: GCC 12 at -O3 warns (-Wrestrict) on its
// own inlined insert at the front of a string.
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted(1, '\'');
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

}  // namespace

std::optional<std::filesystem::path> GameFolderFor(const std::filesystem::path& path,
                                                   std::string* why) {
  std::error_code ec;
  if (path.empty()) {
    if (why) *why = "an empty name is no folder";
    return std::nullopt;
  }
  // Comes before the name check, so a folder that is itself called save7.gam is taken as the
  // folder.
  if (std::filesystem::is_directory(path, ec)) return path;
  // Only the folder is checked, not the file: "games/SAVE7.GAM" gives "games" even if no such file
  // is in it.
  if (IsSaveFileName(path.filename())) {
    std::filesystem::path folder = path.parent_path();
    // A bare "SAVE7.GAM" has an empty parent path, which is_directory would reject; "." names the
    // current directory instead.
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
    // A folder of that name does not count. An entry whose type cannot be read is passed over, and
    // the search goes on.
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
  // A trailing slash leaves filename() empty, so the name comes from the parent: "/a/b/" gives
  // "b". "/" has no relative part and keeps the empty name, which the next test replaces with the
  // whole path.
  if (name.empty() && folder.has_relative_path())
    name = folder.parent_path().filename();                        // "/a/b/"
  if (name.empty() || name == "." || name == "..") name = folder;  // a root has no name
  const std::u8string text = name.u8string();
  // Bytes that are no UTF-8 become U+FFFD, so a folder name in another
  // encoding still gives a title the desktop can show.
  return "QVSEDIT \xE2\x80\x93 " +
         ValidUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

}  // namespace qvs
