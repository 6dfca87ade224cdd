#pragma once
// Loading the galaxy at the start of an editing session, and saving the
// changed stars at its end.
#include "app/program.h"

namespace qvs {

// Menu key 2: switches to graphics, opens and loads the save file, then
// hands over to the map view and the editing loop. Never returns.
[[noreturn]] void StartEditingSession(Program& program);
// Its steps before the map view: graphics screen, loading line, open the
// save file (MissingFileExit when empty), star count, empire names, map
// bound start values, LoadGalaxy. The file stays open in program.galaxy.
void OpenEditingSession(Program& program);
void LoadGalaxy(Program& program);
// Writes every marked star back and ends through QuitProgram.
[[noreturn]] void SaveGalaxy(Program& program);

}  // namespace qvs
