#pragma once
// The 8x16 glyphs of code page 437, generated at build time from the
// system's console fonts. Row 0 is the top; bit 7 is the leftmost pixel.
#include <array>
#include <cstdint>

#include "pc/display.h"

namespace qvs {

using Glyph = std::array<std::uint8_t, kCellHeight>;

const std::array<Glyph, 256>& Cp437Font();

}  // namespace qvs
