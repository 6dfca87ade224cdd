#pragma once
// What a save and the reserve tool do around the bytes they write into the
// save file, from before the first until the last one is written and synced.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "savegame/file_layer.h"
#include "savegame/journal.h"
#include "os/signal_hold.h"

namespace qvs {

// How the program writes into the save file; the user settles it.
struct WritePolicy {
  bool backup = true;  // SAVE7.BAK first (--no-backup turns it off)
  // Told when a stop signal came while the writes were held and the save
  // is whole on the disk, just before the signal is let through: the
  // player must know the file was saved although the program was stopped.
  std::function<void(int signal_number)> on_stop_after_save;
  // Asked, with the reason, when SAVE7.BAK cannot be made: true saves
  // without it. Unset, such a save writes nothing.
  std::function<bool(const std::string& why)> save_without_backup;
};

// Every byte of the save file as the program read it: a game saving its
// turn, or another editor, may rewrite the file in place meanwhile.
struct FileSnapshot {
  std::vector<std::uint8_t> bytes;
};
// Reads the whole file as it stands. Throws Failure when it cannot.
FileSnapshot TakeSnapshot(SaveFile& file);

class GuardedWrite {
 public:
  // Holds every signal, then makes sure the name still leads to the file
  // that was read and that it holds, byte for byte, what was read
  // (`as_read`); as the policy says, copies it to SAVE7.BAK and checks
  // both once more, since the copy takes time. Throws Failure, with
  // nothing written and the signals let through again, when any of it
  // fails. Lives until the last write is flushed; the writes go through
  // the same open file that was checked.
  GuardedWrite(SaveFile& file, const FileSnapshot& as_read, const WritePolicy& policy);
  ~GuardedWrite();
  GuardedWrite(const GuardedWrite&) = delete;
  GuardedWrite& operator=(const GuardedWrite&) = delete;

  // Writes the patches in place, in order, and makes them durable; the
  // journal holding the file as it was and the patches is made durable
  // first and removed last. A failure from the first write on is told
  // with what it leaves: the file only partly saved, where the galaxy
  // from before the save is, and that the next start puts it back.
  void Write(const std::vector<Patch>& patches);

 private:
  void CheckUnchanged(const FileSnapshot& as_read);

  SignalHold hold_;
  SaveFile& file_;
  const FileSnapshot& as_read_;
  const WritePolicy& policy_;
  bool saved_ = false;
  bool backed_up_ = false;
};

}  // namespace qvs
