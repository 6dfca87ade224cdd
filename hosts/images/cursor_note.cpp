/*
 * Carries the text cursor through a PNG note: CursorNotes writes it as three numbers, and
 * CursorFromNotes parses them and checks their ranges before handing the cursor back.
 */
#include "hosts/images/cursor_note.h"

#include <sstream>
#include <string>

namespace qvs {

std::vector<PngNote> CursorNotes(const Pc& pc) {
  auto cursor = HardwareCursor(pc);
  if (!cursor) return {};
  return {{kCursorNoteKeyword, std::to_string(cursor->row) + " " + std::to_string(cursor->col) +
                                   " " + std::to_string(cursor->colour)}};
}

std::optional<TextCursor> CursorFromNotes(const std::vector<PngNote>& notes) {
  for (const PngNote& note : notes) {
    if (note.keyword != kCursorNoteKeyword) continue;
    std::istringstream in(note.text);
    TextCursor cursor;
    std::string rest;
    // The last read has to fail: "5 10 7" passes, "5 10 7 x" is malformed.
    if (!(in >> cursor.row >> cursor.col >> cursor.colour) || (in >> rest)) return std::nullopt;
    if (cursor.row < 1 || cursor.row > kTextRows || cursor.col < 1 || cursor.col > kTextCols ||
        cursor.colour < 0 || cursor.colour >= kColourCount)
      return std::nullopt;
    return cursor;
  }
  return std::nullopt;
}

}  // namespace qvs
