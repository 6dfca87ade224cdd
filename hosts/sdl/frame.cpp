/*
 * Composes the window's picture in memory: the screen image centred on black, areas copied between
 * frames, and the mouse arrow on top. Pixels are stored row by row, so (x, y) is at y *
 * kScreenWidth + x. PlaceScreen clears the whole frame, so the arrow has to be drawn after it.
 */
#include "hosts/sdl/frame.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qvs {

namespace {

// The mouse driver's standard arrow: B black, W white, anything else
// leaves the screen showing through.
constexpr std::array<std::string_view, 16> kArrow = {
    "BB",         "BWB",        "BWWB",       "BWWWB",
    "BWWWWB",     "BWWWWWB",    "BWWWWWWB",   "BWWWWWWWB",
    "BWWWWWWWWB", "BWWWWWBBBBB", "BWWBWWB",    "BWB.BWWB",
    "BB..BWWB",   ".....BWWB",  ".....BWWB",  "......BBBB"};

}  // namespace

void PlaceScreen(const RgbImage& image, Frame& frame) {
  std::fill(frame.pixels.begin(), frame.pixels.end(), 0u);
  int w = std::min(image.width, kScreenWidth);
  int h = std::min(image.height, kScreenHeight);
  // Checked after the fill, so a refused image leaves the frame black. The copy below trusts width
  // and height, and too few pixels would make it read past the end.
  if (w <= 0 || h <= 0 || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height) {
    return;
  }
  // A 640x400 image gives left 0 and top 40, filling rows 40 to 439. A larger image is cut at its
  // right and bottom.
  int left = (kScreenWidth - w) / 2, top = (kScreenHeight - h) / 2;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* from = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    std::copy(from, from + w, frame.pixels.begin() + (top + y) * kScreenWidth + left);
  }
}

// Nothing is clipped here: an area outside the frame would run into the next row or past the
// buffer.
void CopyArea(const Frame& from, Frame& to, const PixelRect& area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    auto row = from.pixels.begin() + y * kScreenWidth + area.x;
    std::copy(row, row + area.w, to.pixels.begin() + y * kScreenWidth + area.x);
  }
}

void DrawPointerArrow(Frame& frame, int x, int y) {
  for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
    int py = y + row;
    if (py < 0 || py >= kScreenHeight) continue;
    for (int col = 0; col < static_cast<int>(kArrow[row].size()); ++col) {
      int px = x + col;
      // Tested pixel by pixel, so the arrow may hang over an edge: at x = 638 only its columns 0
      // and 1 are drawn.
      if (px < 0 || px >= kScreenWidth) continue;
      char c = kArrow[row][col];
      if (c == 'B') frame.pixels[py * kScreenWidth + px] = 0x000000;
      if (c == 'W') frame.pixels[py * kScreenWidth + px] = 0xFFFFFF;
    }
  }
}

}  // namespace qvs
