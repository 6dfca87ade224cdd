#pragma once
// Which folder the editor works in. The program only ever sees its
// current directory; the window makes the folder named on the command
// line, or dropped onto the menu, the current directory. Free of SDL.
#include <filesystem>
#include <optional>
#include <string>

namespace qvs {

// The game folder a path names: the folder itself, or the folder holding
// a file named save7.gam in any case of its name. Nothing, with the reason
// in *why (naming the path), for anything else.
std::optional<std::filesystem::path> GameFolderFor(const std::filesystem::path& path,
                                                   std::string* why);

// True when `folder` holds a file named save7.gam in any case of its name.
bool HoldsSaveFile(const std::filesystem::path& folder);

// Makes `folder` the current directory; false, with the reason in *why,
// when the system refuses.
bool EnterGameFolder(const std::filesystem::path& folder, std::string* why);

// "QVSEDIT – <folder name>" for an absolute folder; the whole path for a
// root, which has no name of its own. Always valid UTF-8.
std::string WindowTitleFor(const std::filesystem::path& folder);

}  // namespace qvs
