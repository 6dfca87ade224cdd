/*
 * Tries the steps of a save in a folder ahead of time and turns each refusal into text. LookAtSave
 * runs the probes and stores a reason for each part that would fail; SaveOutlookText then builds
 * the message from those reasons. The probes catch Failure or SystemError where they expect them
 * and hand back an optional string, in which no value means no objection.
 */
#include "savegame/save_possible.h"

#include <system_error>

#include "savegame/file_layer.h"
#include "savegame/journal.h"
#include "os/files.h"
#include "base/ends.h"

namespace qvs {

namespace {

std::optional<std::string> SaveFileRefusal(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  try {
    names = SaveFileCandidates(dir);
  } catch (const Failure& failure) {
    return std::string(failure.what());
  }
  for (const std::string& name : names) {
    try {
      os::Lookup lookup = os::Lookup::Found;
      os::File file = os::OpenExisting(dir / name, &lookup);
      // A name that yields no open file is passed over. The first candidate that opens or raises
      // an error settles the answer, and later ones are not tried.
      if (!file.IsOpen()) continue;
      // Refused by the save as well, even to root.
      if (file.NoOneMayWrite()) return name + ": write-protected (no one may write it)";
      return std::nullopt;
    } catch (const os::SystemError& error) {
      return name + ": " + error.what();
    }
  }
  return std::nullopt;  // no file: the missing-file end says so
}

std::optional<std::string> FolderRefusal(const std::filesystem::path& dir) {
  try {
    auto [file, path] = os::CreateTemporary(dir / std::string(kJournalFileName));
    // Closed before the removal, as Windows can refuse to delete a file that is still open.
    file.Close();
    os::RemoveFile(path);
    return std::nullopt;
  } catch (const os::SystemError& error) {
    return std::string(error.what());
  }
}

std::optional<std::string> BackupRefusal(const std::filesystem::path& dir) {
  std::string name;
  try {
    name = FindNameIgnoringCase(dir, kBackupFileName);
  } catch (const Failure&) {
    return std::nullopt;  // the backup takes the name as it is
  }
  if (name.empty()) return std::nullopt;
  std::error_code ec;
  const auto status = std::filesystem::status(dir / name, ec);
  // A status that cannot be read is not counted as a refusal; something known to be other than a
  // regular file, such as a directory, is.
  if (!ec && status.type() != std::filesystem::file_type::regular)
    return name + " is there and is no file";
  return std::nullopt;
}

}  // namespace

SaveOutlook LookAtSave(const std::filesystem::path& dir) {
  SaveOutlook outlook;
  outlook.save_file = SaveFileRefusal(dir);
  outlook.folder = FolderRefusal(dir);
  // Skipped when the folder takes no new file, since the backup needs one too. The backup reason
  // then stays empty, yet BackupFails() is true through the folder.
  if (!outlook.folder) outlook.backup = BackupRefusal(dir);
  return outlook;
}

std::string SaveOutlookText(const SaveOutlook& outlook, bool backup) {
  // Short lines: a message box need not wrap them.
  std::string text;
  if (outlook.save_file)
    text += std::string(kSaveFileName) + " cannot be written:\n" + *outlook.save_file + ".\n";
  if (outlook.folder)
    text += "No file can be made in this folder (the save's journal " +
            std::string(kJournalFileName) + (backup ? ",\nthe backup " : "") +
            (backup ? std::string(kBackupFileName) : std::string()) + "): " + *outlook.folder +
            ".\n";
  // Either reason above, or both, leads to this one piece of advice. A backup reason is reported
  // further down, only when the save itself would work.
  if (outlook.SaveFails())
    return text +
           "\nS would save nothing. Quit with Q, give yourself write\npermission on the game "
           "folder and its SAVE7.GAM (or copy\nthe folder to where you may write), and edit "
           "there.";
  if (backup && outlook.backup)
    return std::string(kBackupFileName) + " cannot be made: " + *outlook.backup +
           ".\n\nS will ask whether to save without a backup; or quit\nwith Q, move " +
           std::string(kBackupFileName) + " out of the way and edit again.";
  return {};
}

}  // namespace qvs
