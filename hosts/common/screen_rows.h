#pragma once
// The screen read back as text: 25 rows in text mode; 30 in graphics mode,
// decoded from the pixels cell by cell.
#include <string>
#include <vector>

#include "pc/pc.h"

namespace qvs {

// Trailing blanks trimmed. Codes outside 32-126 show as '?', code 0 as a
// blank; a graphics cell that is no glyph of the font shows as '?'.
std::vector<std::string> ScreenRows(const Pc& pc);

}  // namespace qvs
