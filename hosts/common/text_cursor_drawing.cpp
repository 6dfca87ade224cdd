/*
 * Works out the underline's rectangle from a cell counted from 1 and fills it in the frame with
 * the cursor's colour.
 */
#include "hosts/common/text_cursor_drawing.h"

#include <algorithm>

#include "hosts/images/screen_image.h"

namespace qvs {

PixelRect TextCursorRect(const TextCursor& cursor) {
  if (cursor.row < 1 || cursor.row > kTextRows || cursor.col < 1 || cursor.col > kTextCols)
    return {};
  return {(cursor.col - 1) * kCellWidth, (cursor.row - 1) * kCellHeight + kCursorFirstLine,
          kCellWidth, kCursorLastLine - kCursorFirstLine + 1};
}

void DrawTextCursor(Frame& frame, const TextCursor& cursor) {
  const PixelRect r = TextCursorRect(cursor);
  const std::uint32_t ink = PaletteRgb(cursor.colour);
  // A cell off the screen gives a rectangle of height 0, so nothing is drawn.
  for (int y = r.y; y < r.y + r.h; ++y)
    std::fill_n(frame.pixels.begin() + y * frame.width + r.x, r.w, ink);
}

}  // namespace qvs
