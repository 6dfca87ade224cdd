#pragma once
// The screen as a screen reader should hear it: the page puts these lines
// in a live region beside the canvas, which is only a picture.
#include <string>
#include <vector>

#include "pc/pc.h"

namespace qvs {

// On the text screen its 25 rows, trailing blanks trimmed (blank rows
// kept, so a row's number is its place). On the graphics screen the text
// of the panel at the right, where the selected star's items, the help
// and every prompt are written; the map itself holds no text to read.
std::vector<std::string> ReadableLines(const Pc& pc);

}  // namespace qvs
