#pragma once
// The stars as the map shows them, published for the host: a pointer
// worked from the keyboard goes from star to star, and a page names the
// star it lands on. The program never reads them back.
#include "editor/editor_state.h"
#include "savegame/galaxy.h"
#include "savegame/name_tables.h"
#include "pc/pc.h"

namespace qvs {

// Every star's pixel and its name, colour and owner, in file order.
void PublishStarPoints(Pc& pc, const NameTables& names, const MapScale& map, const Galaxy& galaxy);

}  // namespace qvs
