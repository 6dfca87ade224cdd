#include "savegame/guarded_write.h"

#include <string>

#include "base/ends.h"

namespace qvs {

GuardedWrite::GuardedWrite(SaveFile& file, const WritePolicy& policy) {
  // The file stays open from loading to saving; a game, a sync tool or a
  // backup tool may have put another file on its name, or removed it.
  if (!file.StillAtItsName())
    throw Failure(file.Name() + " was replaced since it was read; nothing written");
  if (!policy.backup) return;
  try {
    file.Backup();
  } catch (const Failure& failure) {
    throw Failure(std::string(failure.what()) + "; nothing written");
  }
}

}  // namespace qvs
