#include "hosts/web/readable_lines.h"

#include <algorithm>

#include "hosts/common/screen_rows.h"

namespace qvs {

namespace {

// The panel's text starts at column 65; the cell before it holds the
// panel's frame.
constexpr std::size_t kPanelColumn = 64;

std::string Trimmed(std::string text) {
  auto not_blank = [](char c) { return c != ' '; };
  text.erase(std::find_if(text.rbegin(), text.rend(), not_blank).base(), text.end());
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), not_blank));
  return text;
}

}  // namespace

std::vector<std::string> ReadableLines(const Pc& pc) {
  std::vector<std::string> rows = ScreenRows(pc);
  if (pc.mode == ScreenMode::Text) return rows;
  std::vector<std::string> lines;
  for (const std::string& row : rows) {
    if (row.size() <= kPanelColumn) continue;
    std::string line = Trimmed(row.substr(kPanelColumn));
    // A cell that is no glyph (the frame, a star's symbol) says nothing.
    line.erase(std::remove(line.begin(), line.end(), '?'), line.end());
    line = Trimmed(std::move(line));
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace qvs
