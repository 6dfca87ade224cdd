#pragma once
// Which folder the window starts in when none is named on the command
// line and the current one holds no save file: the remembered game folder
// if it still holds one, else the one the user picks in the desktop's
// folder dialog. Free of SDL and of any dialog: they are passed in.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qvs {

struct StartFolderChoices {
  // Shows the folder dialog; nothing for Cancel, or where no dialog can
  // be shown.
  std::function<std::optional<std::filesystem::path>()> ask;
  // Says a sentence to the user (the chosen folder was refused) and
  // returns once it has been read.
  std::function<void(const std::string&)> tell;
  std::function<bool(const std::filesystem::path&)> holds_save_file;
};

// The folder to enter, or nothing to stay where the program is.
std::optional<std::filesystem::path> ChooseStartFolder(
    const std::optional<std::filesystem::path>& remembered, const StartFolderChoices& choices);

// The sentence for a chosen folder that holds no save file.
std::string NoSaveFileSentence(const std::filesystem::path& folder);

}  // namespace qvs
