/*
 * Settles the start folder by trying the remembered one without a word, then asking until a pick
 * holds a save file or the user cancels. Disk and desktop are reached only through the callbacks
 * in StartFolderChoices.
 */
#include "hosts/sdl/start_folder.h"

namespace qvs {

std::string NoSaveFileSentence(const std::filesystem::path& folder) {
  const std::u8string name = folder.u8string();
  return "The folder " + std::string(name.begin(), name.end()) +
         " holds no SAVE7.GAM. Choose the game's folder, the one holding SAVE7.GAM, "
         "or Cancel to start without one.";
}

std::optional<std::filesystem::path> ChooseStartFolder(
    const std::optional<std::filesystem::path>& remembered, const StartFolderChoices& choices) {
  if (remembered && choices.holds_save_file(*remembered)) return remembered;
  for (;;) {
    std::optional<std::filesystem::path> chosen = choices.ask();
    // Cancel is the only way out without a suitable folder.
    if (!chosen) return std::nullopt;
    if (choices.holds_save_file(*chosen)) return chosen;
    choices.tell(NoSaveFileSentence(*chosen));
  }
}

}  // namespace qvs
