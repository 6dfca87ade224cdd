#pragma once
// What a save and the reserve tool do around the bytes they write into the
// save file, from before the first until the last one is written and synced.
#include <functional>

#include "savegame/file_layer.h"
#include "savegame/signal_hold.h"

namespace qvs {

// How the program writes into the save file; the user settles it.
struct WritePolicy {
  bool backup = true;  // SAVE7.BAK first (--no-backup turns it off)
};

class GuardedWrite {
 public:
  // Holds every signal, then makes sure the name still leads to the file
  // that was read and, as the policy says, copies it to SAVE7.BAK. Throws
  // Failure, with nothing written and the signals let through again, when
  // either cannot be done. Lives until the last write is flushed.
  GuardedWrite(SaveFile& file, const WritePolicy& policy);

  // Runs `writes`, the in-place writes, and makes them durable. A failure
  // from the first write on is told with what it leaves: the file only
  // partly saved, and where the galaxy from before the save is, if
  // anywhere.
  void Write(const std::function<void()>& writes);

 private:
  SignalHold hold_;
  SaveFile& file_;
  WritePolicy policy_;
};

}  // namespace qvs
