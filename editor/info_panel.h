#pragma once
// The information panel: the selected star's name and statistics, one
// field per text row from column 65.
#include <span>
#include <string>

#include "editor/screen_layout.h"
#include "savegame/galaxy.h"
#include "savegame/name_tables.h"
#include "pc/pc.h"

namespace qvs {

// Clears the information area, the part of the panel above the help box.
void ClearInfoArea(Pc& pc);

// Clears the information area and writes rows 2 to 12 for the star.
void WriteInfoPanel(Pc& pc, const NameTables& names, const Galaxy& galaxy, int star);

// The table that names a field's values (StarColour, PlanetType,
// Environment, Minerals, Owner); empty for fields shown as numbers.
// EmpireNames is indexed by Owner + 1.
std::span<const std::string> NamesOfField(const NameTables& names, int field);

// What row `row` (3 to 12) shows after its label for a field value:
// a name from the row's table, or the number in WriteNumber form when the
// value lies outside the table's slots or the row shows a number.
std::string PanelValueText(const NameTables& names, int row, int value);

}  // namespace qvs
