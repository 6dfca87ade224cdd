#pragma once
// Whether a save can be written in a game folder, found out before the
// edits rather than at S: the save file patched in place, the journal
// (SAVE7.JNL) made beside it first, and SAVE7.BAK made as a whole new
// file and moved onto its name. Each is tried as the save does it, and
// nothing is left changed: the file is opened and closed unwritten, and
// a file made under a name of its own is removed again.
#include <filesystem>
#include <optional>
#include <string>

namespace qvs {

struct SaveOutlook {
  // Why each part would fail; nothing where it would work.
  std::optional<std::string> save_file;  // SAVE7.GAM, opened for writing
  std::optional<std::string> folder;     // a new file beside it (the journal, the backup)
  std::optional<std::string> backup;     // SAVE7.BAK replaced
  // A save writes nothing without its file and its journal.
  bool SaveFails() const { return save_file || folder; }
  bool BackupFails() const { return folder || backup; }
};

// Looks at the folder `dir` (the save file by its name in any case).
SaveOutlook LookAtSave(const std::filesystem::path& dir);

// What a box says of it, for a save with or without the backup: what
// cannot be written and what to do; empty when the save would work.
std::string SaveOutlookText(const SaveOutlook& outlook, bool backup);

}  // namespace qvs
