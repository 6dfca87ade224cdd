#pragma once
// The program's own procedures between it and the machine: the mouse
// driver call, exclusive-or text placement and the one-line entry field.
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/pc.h"

namespace qvs {

// Hands the four registers to the mouse driver and back.
void MouseCall(Pc& pc, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx);
// For calls whose results are not wanted.
void MouseCall(Pc& pc, std::int16_t ax);

// Column and row count from 0; each glyph is combined with the screen by
// exclusive-or with the colour.
void PrintAt(Pc& pc, std::string_view text, int col, int row, int colour);

// A field on the graphics screen from (row, col), counted from 1, with an
// underscore mark; returns when Enter is pressed, or empty on Escape. It
// takes no control character.
void ReadEntry(Pc& pc, std::string& text, int row, int col);

}  // namespace qvs
