#include "savegame/guarded_write.h"

#include <string>

#include "screen/ends.h"

namespace qvs {

GuardedWrite::GuardedWrite(SaveFile& file, const WritePolicy& policy) : file_(file), policy_(policy) {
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

void GuardedWrite::Write(const std::function<void()>& writes) {
  try {
    writes();
    file_.Flush();
  } catch (const Failure& failure) {
    // Nothing is rolled back; the player has to know what to restore.
    const std::string left = policy_.backup
        ? std::string(kBackupFileName) + " holds the galaxy from before the save"
        : "no copy of the galaxy from before the save exists (--no-backup)";
    throw Failure(std::string(failure.what()) + "; " + std::string(kSaveFileName) + " is only partly saved, " + left);
  }
}

}  // namespace qvs
