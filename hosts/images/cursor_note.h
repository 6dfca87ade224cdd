#pragma once
// Pictures of the screen leave the blinking text cursor out, as they do
// the pointer; a text-mode picture carries it as a note instead, so a
// program comparing a real window with the picture knows where the cursor
// must blink. The note reads "ROW COL COLOUR", from 1 and 0 to 15.
#include <optional>
#include <vector>

#include "pc/text_cursor.h"
#include "hosts/images/png_file.h"

namespace qvs {

inline constexpr const char* kCursorNoteKeyword = "QVSEDIT text cursor";

// One note in text mode, none in graphics mode.
std::vector<PngNote> CursorNotes(const Pc& pc);
// Nothing when no note is there or it is malformed.
std::optional<TextCursor> CursorFromNotes(const std::vector<PngNote>& notes);

}  // namespace qvs
