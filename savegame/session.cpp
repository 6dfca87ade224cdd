#include "savegame/session.h"
#include "screen/failure.h"
namespace qvs { void StartEditingSession(Program&) { throw Failure("stub"); } void LoadGalaxy(Program&) {} void SaveGalaxy(Program&) { throw Failure("stub"); } }
