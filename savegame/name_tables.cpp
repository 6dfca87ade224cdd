#include "savegame/name_tables.h"

namespace qvs {

void FillNameTables(NameTables& names) {
  names.StarPalette = {14, 4, 2, 7, 9, 13};
  names.StarColourNames = {"Yellow", "Red", "Green", "White", "Blue", "Purple"};
  // The slots past the names stay empty, so such a value shows no name.
  names.PlanetTypeNames = {"No Planets", "Radiated", "Toxic",  "Inferno", "Dead", "Tundra",
                           "Barren",     "Minimal",  "Desert", "Steppe",  "Arid", "Ocean",
                           "Jungle",     "Terran",   "",       ""};
  names.EnvironmentNames = {"Hostile", "Normal", "Fertile", "Gaia", "", "", ""};
  names.MineralNames = {"Ultra Poor", "Poor",   "Regular", "Artifacts", "Rich",
                        "Ultra Rich", "Tarrow", "",        ""};
  // Entries 1 to 6 are the empires of the saved game, filled on loading.
  names.EmpireNames[0] = "None";
}

}  // namespace qvs
