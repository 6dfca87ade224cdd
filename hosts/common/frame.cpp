/*
 * Fills and edits a frame's pixels, stored row by row with no padding, so (x, y) sits at y * width
 * + x. PlaceScreen sets the size and replaces every pixel; the arrow is then drawn over the
 * result. CopyArea can bring back a rectangle from another frame.
 */
#include "hosts/common/frame.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace qvs {

namespace {

// The mouse driver's standard arrow: B black, W white, anything else
// leaves the screen showing through.
constexpr std::array<std::string_view, kPointerArrowHeight> kArrow = {
    "BB",       "BWB",       "BWWB",       "BWWWB",       "BWWWWB",  "BWWWWWB",
    "BWWWWWWB", "BWWWWWWWB", "BWWWWWWWWB", "BWWWWWBBBBB", "BWWBWWB", "BWB.BWWB",
    "BB..BWWB", ".....BWWB", ".....BWWB",  "......BBBB"};

constexpr bool ArrowFitsItsWidth() {
  for (std::string_view row : kArrow)
    if (row.size() > static_cast<std::size_t>(kPointerArrowWidth)) return false;
  return true;
}
// Breaks the build if an edited row outgrows the published width; the tenth row, eleven characters
// long, just fits.
static_assert(ArrowFitsItsWidth());

}  // namespace

void PlaceScreen(RgbImage image, Frame& frame) {
  const bool usable = image.width > 0 && image.height > 0 && image.width <= kScreenWidth &&
                      image.height <= kScreenHeight &&
                      image.pixels.size() >= static_cast<std::size_t>(image.width) * image.height;
  if (!usable) {
    frame.width = kScreenWidth;
    frame.height = kScreenHeight;
    frame.pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0u);
    return;
  }
  frame.width = image.width;
  frame.height = image.height;
  // The size check above means this can only trim surplus pixels, never add any.
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  frame.pixels = std::move(image.pixels);
}

// Nothing is clipped here: an area reaching outside either frame would index outside its pixels.
void CopyArea(const Frame& from, Frame& to, const PixelRect& area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    auto row = from.pixels.begin() + y * from.width + area.x;
    std::copy(row, row + area.w, to.pixels.begin() + y * to.width + area.x);
  }
}

void DrawPointerArrow(Frame& frame, int x, int y) {
  for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
    int py = y + row;
    if (py < 0 || py >= frame.height) continue;
    for (int col = 0; col < static_cast<int>(kArrow[row].size()); ++col) {
      int px = x + col;
      // At x = 638 in a 640-wide frame only columns 0 and 1 are drawn.
      if (px < 0 || px >= frame.width) continue;
      char c = kArrow[row][col];
      if (c == 'B') frame.pixels[py * frame.width + px] = 0x000000;
      if (c == 'W') frame.pixels[py * frame.width + px] = 0xFFFFFF;
    }
  }
}

}  // namespace qvs
