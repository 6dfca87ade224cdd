#include "savegame/guarded_write.h"

#include <algorithm>
#include <string>

#include "base/ends.h"

namespace qvs {

namespace {

const std::string kNothingWritten = "nothing written";

// The file as the patches leave it; nothing when one reaches past its end.
std::optional<std::vector<std::uint8_t>> Patched(std::vector<std::uint8_t> bytes,
                                                 const std::vector<Patch>& patches) {
  for (const Patch& p : patches) {
    if (p.pos < 0 || static_cast<std::uint64_t>(p.pos) > bytes.size() ||
        p.bytes.size() > bytes.size() - static_cast<std::size_t>(p.pos))
      return std::nullopt;
    std::copy(p.bytes.begin(), p.bytes.end(), bytes.begin() + p.pos);
  }
  return bytes;
}

std::string Named(std::string_view name) { return std::string(name); }

}  // namespace

std::string SavedThenStopped(int signal_number) {
  return std::string(kSaveFileName) + " saved; stopped by " + SignalName(signal_number);
}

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
    : file_(file), as_read_(as_read), policy_(policy) {}

std::optional<std::string> GuardedWrite::WhatChanged() {
  // Read one byte past the end, so a file that grew shows.
  std::vector<std::uint8_t> now(as_read_.bytes.size() + 1);
  now.resize(file_.ReadAt(0, now));
  // The file stays open from loading to saving; a game, a sync tool or a
  // backup tool may have put another file on its name, or removed it.
  // Looked up after the read, so one moved there meanwhile shows too.
  if (!file_.StillAtItsName()) return file_.Name() + " was replaced since it was read";
  if (now != as_read_.bytes)
    return file_.Name() + " changed since it was read (saved by the game or another program)";
  return std::nullopt;
}

void GuardedWrite::GiveUp(const std::string& reason, const std::string& tail) {
  try {
    file_.RemoveJournal();
  } catch (const Failure& failure) {
    file_.LetGoOfJournal();
    throw Failure(reason + "; " + tail + ", but " + Named(kJournalFileName) + " stays (" +
                  failure.what() + "; remove it by hand)");
  }
  throw Failure(reason + "; " + tail);
}

void GuardedWrite::CheckSaved(const std::vector<std::uint8_t>& saved) {
  // Read first, the name looked up after: a file moved onto the name
  // while the bytes were read is caught too.
  std::vector<std::uint8_t> now(saved.size() + 1);
  now.resize(file_.ReadAt(0, now));
  // Replaced or written while the patches went in: what the player sees
  // at the name is not the save.
  if (!file_.StillAtItsName()) {
    // The file at the name is another program's, whole; the journal's
    // galaxy is no longer at the name either.
    const std::string what = file_.Name() +
                             " was replaced while it was being saved (by the game or another "
                             "program): the edits went into the file it replaced and are not saved";
    try {
      file_.RemoveJournal();
    } catch (const Failure& failure) {
      throw Failure(what + "; " + Named(kJournalFileName) + " stays (" + failure.what() + ")");
    }
    throw Failure(what);
  }
  if (now == saved) return;
  file_.LetGoOfJournal();
  const std::string where = policy_.backup
                                ? Named(kBackupFileName) + " holds the galaxy from before"
                                : "no " + Named(kBackupFileName) + " (--no-backup)";
  throw Failure(file_.Name() +
                " was written by another program while it was being saved: it may hold a mix of "
                "both and is not saved; " +
                where + ", " + Named(kJournalFileName) +
                " stays and the next start tells what it finds");
}

bool GuardedWrite::Write(const std::vector<Patch>& patches) {
  const std::optional<std::vector<std::uint8_t>> saved = Patched(as_read_.bytes, patches);
  if (!saved)
    throw Failure(file_.Name() + ": a write would reach past the end of the file; " +
                  kNothingWritten);
  if (*saved == as_read_.bytes) return false;  // the same bytes again: nothing to write

  if (const auto changed = WhatChanged()) throw Failure(*changed + "; " + kNothingWritten);
  // Owned from here until it is removed: a second start leaves it alone.
  JournalLook there = JournalLook::None;
  try {
    there = file_.ClaimJournal();
  } catch (const Failure& failure) {
    // A folder that takes no new file (--no-backup too needs the journal).
    throw Failure(std::string(failure.what()) + "; " + kNothingWritten);
  }
  if (there != JournalLook::None) throw Failure(JournalInTheWay(there, file_.Name()));

  const std::string folder = file_.Folder();
  if (policy_.backup && policy_.backups->folders.count(folder) == 0) {
    // A save cut off earlier left its journal, refused above, so the copy
    // is never of a half-saved file: it is the bytes checked just now.
    try {
      file_.Backup(as_read_.bytes);
      policy_.backups->folders.insert(folder);
    } catch (const BackupNotDurable& failure) {
      GiveUp(failure.what(), kNothingWritten + " into " + file_.Name());
    } catch (const Failure& failure) {
      // The player may still want the edits saved, without the copy.
      if (!policy_.save_without_backup || !policy_.save_without_backup(failure.what()))
        GiveUp(failure.what(), kNothingWritten);
      without_backup_ = true;
    }
    // The copy takes time.
    if (const auto changed = WhatChanged()) GiveUp(*changed, kNothingWritten);
  }
  try {
    file_.FillJournal(EncodeJournal(Journal{as_read_.bytes, patches}));
  } catch (const Failure& failure) {
    GiveUp(failure.what(), kNothingWritten);
  }
  // So do the journal's syncs.
  if (const auto changed = WhatChanged()) GiveUp(*changed, kNothingWritten);

  try {
    for (const Patch& patch : patches) file_.WriteAt(patch.pos, patch.bytes);
    file_.Flush();
  } catch (const Failure& failure) {
    // Nothing is rolled back here; the player has to know what is left.
    file_.LetGoOfJournal();
    const std::string where =
        without_backup_ ? "saved without a backup, no " + Named(kBackupFileName) +
                              " holds the galaxy from before the save"
        : policy_.backup ? Named(kBackupFileName) + " holds the galaxy from before the save"
                         : "with --no-backup no " + Named(kBackupFileName) +
                               " holds the galaxy from before the save";
    throw Failure(std::string(failure.what()) + "; " + Named(kSaveFileName) +
                  " is only partly saved, " + where + "; the next start puts it back from " +
                  Named(kJournalFileName));
  }
  CheckSaved(*saved);
  try {
    file_.RemoveJournal();
  } catch (const Failure& failure) {
    file_.LetGoOfJournal();
    throw Failure(std::string(failure.what()) + "; " + Named(kSaveFileName) + " is saved");
  }
  saved_ = true;
  return true;
}

GuardedWrite::~GuardedWrite() {
  // However it ended, the lock goes: a journal left is the next start's.
  try {
    file_.LetGoOfJournal();
  } catch (...) {
  }
  if (!saved_ || !policy_.on_stop_after_save) return;
  try {
    if (const int stop = hold_.PendingStop()) policy_.on_stop_after_save(stop);
  } catch (...) {  // telling must not stop the signal from ending the program
  }
}

}  // namespace qvs
