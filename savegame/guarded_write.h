#pragma once
// What a save and the reserve tool do before the first byte they write
// into the save file, held until the last one is written and synced.
#include "savegame/file_layer.h"
#include "savegame/signal_hold.h"

namespace qvs {

class GuardedWrite {
 public:
  // Holds every signal, then makes sure the name still leads to the file
  // that was read and, with `backup`, copies it to SAVE7.BAK. Throws
  // Failure, with nothing written and the signals let through again, when
  // either cannot be done. Lives until the last write is flushed.
  GuardedWrite(SaveFile& file, bool backup);

 private:
  SignalHold hold_;
};

}  // namespace qvs
