#pragma once
// The screen as a picture: the whole graphics screen, or the text screen
// drawn cell by cell,
// in the fixed 16-colour palette, without the pointer.
#include <cstdint>
#include <vector>

#include "pc/pc.h"

namespace qvs {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row from the top
  std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
};

std::uint32_t PaletteRgb(int colour);
RgbImage RenderScreen(const Pc& pc);
// The same into `image`, whose pixel memory is used again where large
// enough: a host that redraws often allocates nothing.
void RenderScreenInto(const Pc& pc, RgbImage& image);

// One text cell (row and column from 1) drawn into a 640x400 text-mode
// picture: the glyph in colour (colour & 15) on (colour >> 4) & 7; the
// blink bit is ignored.
void RenderTextCell(RgbImage& image, int row, int col, const TextCell& cell);

}  // namespace qvs
