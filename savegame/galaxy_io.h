#pragma once
// Between the save file and the Galaxy: what a session reads at its start
// and the changed stars it writes back. No screens here; what the user
// sees meanwhile is the caller's business.
#include "savegame/file_layer.h"
#include "savegame/galaxy.h"
#include "savegame/guarded_write.h"
#include "savegame/name_tables.h"

namespace qvs {

// The file's star count, cut to what the tables hold.
int ReadStarCount(SaveFile& file);
// Empire names 1 to 6; entry 0 ("None") is not the file's.
void ReadEmpireNames(SaveFile& file, NameTables& names);
// Stars 1 to galaxy.StarCount, each unmarked.
void LoadGalaxy(SaveFile& file, Galaxy& galaxy);
// Each marked star's record is read again and only the program's own
// bytes are laid over it, so whatever else the game keeps there survives.
// Flushed when anything was written, so the data is on the disk before the
// user is told it is. From the backup to that flush nothing can stop it
// half way (GuardedWrite); a save that writes nothing needs none of it.
// `as_read` is the file as the galaxy was loaded from it; nothing is
// written into a file that differs from it, and nothing at all when the
// changed stars hold the bytes they had. True when anything was written.
bool WriteChangedStars(SaveFile& file, const FileSnapshot& as_read, const Galaxy& galaxy,
                       const WritePolicy& policy = {});

}  // namespace qvs
