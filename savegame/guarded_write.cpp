#include "savegame/guarded_write.h"

#include <string>

#include "base/ends.h"

namespace qvs {

FileSnapshot TakeSnapshot(SaveFile& file) {
  const std::int64_t length = file.Length();
  FileSnapshot snapshot;
  snapshot.bytes.resize(static_cast<std::size_t>(length));
  // A file that grew meanwhile is caught at the save; one that shrank is
  // kept as far as it reached.
  snapshot.bytes.resize(file.ReadAt(0, snapshot.bytes));
  return snapshot;
}

GuardedWrite::GuardedWrite(SaveFile& file, const FileSnapshot& as_read, const WritePolicy& policy)
    : file_(file), as_read_(as_read), policy_(policy) {
  CheckUnchanged(as_read);
  // A save cut off earlier left the file half written: it must not be
  // backed up over the whole copy, nor written again, until it is put back.
  if (file.JournalExists())
    throw Failure(std::string(kJournalFileName) + ": a save of " + file.Name() +
                  " was cut off and is not put back yet; nothing written");
  if (!policy.backup) return;
  try {
    file.Backup();
    backed_up_ = true;
  } catch (const Failure& failure) {
    // The player may still want the edits saved, without the copy.
    if (!policy.save_without_backup || !policy.save_without_backup(failure.what()))
      throw Failure(std::string(failure.what()) + "; nothing written");
  }
  // Replaced, removed or rewritten while the copy was being made (or the
  // question was open).
  CheckUnchanged(as_read);
}

void GuardedWrite::CheckUnchanged(const FileSnapshot& as_read) {
  // The file stays open from loading to saving; a game, a sync tool or a
  // backup tool may have put another file on its name, or removed it.
  if (!file_.StillAtItsName())
    throw Failure(file_.Name() + " was replaced since it was read; nothing written");
  // Read one byte past the snapshot's end, so a file that grew shows.
  std::vector<std::uint8_t> now(as_read.bytes.size() + 1);
  now.resize(file_.ReadAt(0, now));
  if (now != as_read.bytes)
    throw Failure(
        file_.Name() +
        " changed since it was read (saved by the game or another program); nothing written");
}

void GuardedWrite::Write(const std::vector<Patch>& patches) {
  try {
    file_.WriteJournal(EncodeJournal(Journal{as_read_.bytes, patches}));
  } catch (const Failure& failure) {
    throw Failure(std::string(failure.what()) + "; nothing written");
  }
  try {
    for (const Patch& patch : patches) file_.WriteAt(patch.pos, patch.bytes);
    file_.Flush();
  } catch (const Failure& failure) {
    // Nothing is rolled back here; the player has to know what is left.
    const std::string where =
        backed_up_       ? std::string(kBackupFileName) + " holds the galaxy from before the save"
        : policy_.backup ? "saved without a backup, no " + std::string(kBackupFileName) +
                               " holds the galaxy from before the save"
                         : "with --no-backup no " + std::string(kBackupFileName) +
                               " holds the galaxy from before the save";
    throw Failure(std::string(failure.what()) + "; " + std::string(kSaveFileName) +
                  " is only partly saved, " + where + "; the next start puts it back from " +
                  std::string(kJournalFileName));
  }
  try {
    file_.RemoveJournal();
  } catch (const Failure& failure) {
    throw Failure(std::string(failure.what()) + "; " + std::string(kSaveFileName) + " is saved");
  }
  saved_ = true;
}

GuardedWrite::~GuardedWrite() {
  if (!saved_ || !policy_.on_stop_after_save) return;
  try {
    if (const int stop = hold_.PendingStop()) policy_.on_stop_after_save(stop);
  } catch (...) {  // telling must not stop the signal from ending the program
  }
}

}  // namespace qvs
