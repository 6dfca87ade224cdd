/*
 * Builds plain ASCII text from the screen row by row, skipping rows that end up empty.
 */
#include "hosts/common/end_report.h"

namespace qvs {

std::string EndReport(const TextScreen& text) {
  std::string report;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    std::string line;
    for (unsigned char code : text.RowText(row)) {
      if (code == 0) {
        line += ' ';
      } else if (code < 32 || code > 126) {
        line += '?';
      } else {
        line += static_cast<char>(code);
      }
    }
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so everything is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) report += line + '\n';
  }
  return report;
}

}  // namespace qvs
