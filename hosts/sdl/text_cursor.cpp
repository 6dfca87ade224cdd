/*
 * Paints the text cursor into a frame as a solid bar, where TextCursorRect places it.
 */
#include "hosts/sdl/text_cursor.h"

#include <algorithm>

#include "hosts/common/screen_image.h"

namespace qvs {

namespace {

// The 640x400 text screen sits centred in the 640x480 frame.
constexpr int kTextTop = (kScreenHeight - kTextScreenHeight) / 2;

}  // namespace

PixelRect TextCursorRect(const TextCursor& cursor) {
  // A cursor off the screen gives an empty rectangle, and DrawTextCursor then fills no lines.
  if (cursor.row < 1 || cursor.row > kTextRows || cursor.col < 1 || cursor.col > kTextCols) return {};
  // Rows and columns count from 1: row 1, column 1 starts at x 0, y 40 + kCursorFirstLine.
  return {(cursor.col - 1) * kCellWidth, kTextTop + (cursor.row - 1) * kCellHeight + kCursorFirstLine,
          kCellWidth, kCursorLastLine - kCursorFirstLine + 1};
}

void DrawTextCursor(Frame& frame, const TextCursor& cursor) {
  const PixelRect r = TextCursorRect(cursor);
  const std::uint32_t ink = PaletteRgb(cursor.colour);
  for (int y = r.y; y < r.y + r.h; ++y)
    std::fill_n(frame.pixels.begin() + y * kScreenWidth + r.x, r.w, ink);
}

}  // namespace qvs
