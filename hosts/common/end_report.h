#pragma once
// What stays in view when the program ends, as the DOS screen would keep
// it: the text screen's rows that are not blank.
#include <string>

#include "pc/text_screen.h"

namespace qvs {

// One line per non-blank row, trailing blanks trimmed, codes outside
// 32-126 as '?', code 0 as a blank.
std::string EndReport(const TextScreen& text);

}  // namespace qvs
