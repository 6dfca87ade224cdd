#pragma once
// The typed entries of the panel: the star name (row 2), the planet size
// (row 4), population (row 9), factories, shields and bases (rows 10 to
// 12), and the owner row (8), which only redraws.
#include <cstdint>
#include <optional>
#include <string>

#include "savegame/galaxy.h"
#include "pc/pc.h"

namespace qvs {

// The value a number entry stores into field `row`, or nothing when the
// entry is refused and the old value stays. `v` is the typed number,
// `planet_size` the star's current PlanetSize.
std::optional<std::int16_t> NumberEntryValue(int row, double v, int planet_size);

// Whether the row's entry opens on a planet with this owner.
bool NumberEntryOpens(int row, int owner);

// The name a typed star name gives, with its zero terminator; nothing
// when the old name stays.
std::optional<std::string> StarNameEntryValue(const std::string& typed);

// Runs the entry of panel row `row` (2, 4, 8, 9, 10, 11 or 12) for the
// star and takes the common exit; the caller redraws the panel.
void RunEntryEditor(Pc& pc, Galaxy& galaxy, int row, int star);

}  // namespace qvs
