#pragma once
// What a save and the reserve tool do around the bytes they write into the
// save file, from before the first until the last one is written and synced.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "savegame/file_layer.h"
#include "savegame/journal.h"
#include "os/signal_hold.h"

namespace qvs {

// The folders whose SAVE7.BAK one run of the program has made: made once,
// before the run's first write there, it keeps the galaxy from before the
// run however often the run writes.
struct RunBackups {
  std::set<std::string> folders;
};

// How the program writes into the save file; the user settles it.
struct WritePolicy {
  bool backup = true;  // SAVE7.BAK first (--no-backup turns it off)
  // Told when a stop signal came while the writes were held and the save
  // is whole on the disk, just before the signal is let through: the
  // player must know the file was saved although the program was stopped.
  std::function<void(int signal_number)> on_stop_after_save;
  // Shared by every copy of the policy, so one run makes each backup once.
  std::shared_ptr<RunBackups> backups = std::make_shared<RunBackups>();
  // Asked, with the reason, when SAVE7.BAK cannot be made: true saves
  // without it. Unset, such a save writes nothing.
  std::function<bool(const std::string& why)> save_without_backup;
};

// What the player is told then, after the program's name:
// "SAVE7.GAM saved; stopped by SIGTERM".
std::string SavedThenStopped(int signal_number);

// Every byte of the save file as the program read it: a game saving its
// turn, or another editor, may rewrite the file in place meanwhile.
struct FileSnapshot {
  std::vector<std::uint8_t> bytes;
};
// Reads the whole file as it stands. Throws Failure when it cannot.
FileSnapshot TakeSnapshot(SaveFile& file);

class GuardedWrite {
 public:
  // Holds every signal until it goes; the writes go through the same open
  // file that was read (`as_read`).
  GuardedWrite(SaveFile& file, const FileSnapshot& as_read, const WritePolicy& policy);
  ~GuardedWrite();
  GuardedWrite(const GuardedWrite&) = delete;
  GuardedWrite& operator=(const GuardedWrite&) = delete;

  // Writes the patches in place, in order, and makes them durable; false,
  // with nothing written at all, when they would change no byte.
  //
  // First: the name must still lead to the file that was read, holding
  // byte for byte what was read; the save makes SAVE7.JNL and takes its
  // lock (refused when a journal is there: another save's, or one left);
  // SAVE7.BAK gets `as_read`, once per run (as the policy says); the file
  // is checked again, the journal filled and synced, and the file checked
  // once more. Any failure there throws Failure with SAVE7.GAM untouched.
  // Then the patches and their flush; a failure from the first write on is
  // told with what it leaves: the file only partly saved, where the galaxy
  // from before the save is, and that the next start puts it back. Last,
  // the file is checked against what the save made of it (a file replaced
  // or written meanwhile is a failure naming what happened, never a save),
  // and the journal is removed.
  bool Write(const std::vector<Patch>& patches);

 private:
  // What happened to the file since it was read, when it is not as read.
  std::optional<std::string> WhatChanged();
  // Before the first patch: the journal goes again, and the failure says
  // whether it did.
  [[noreturn]] void GiveUp(const std::string& reason, const std::string& tail);
  void CheckSaved(const std::vector<std::uint8_t>& saved);

  SignalHold hold_;
  SaveFile& file_;
  const FileSnapshot& as_read_;
  const WritePolicy& policy_;
  bool without_backup_ = false;  // the player chose to save without SAVE7.BAK
  bool saved_ = false;
};

}  // namespace qvs
