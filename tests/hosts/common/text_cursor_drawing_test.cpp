// The text screen's cursor drawn into the frame.
#include "hosts/common/text_cursor_drawing.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/common/frame.h"

namespace qvs::test {
namespace {

// The width is widened before multiplying, so the pixel count is computed as size_t.
RgbImage Filled(int w, int h, std::uint32_t rgb) {
  return RgbImage{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, rgb)};
}

// Rows and columns count from 1 and cells are 8 by 16 pixels, so x = (col - 1) * 8 and y = row *
// 16 - 2; row 14 gives 222.
TEST(TextCursor, AnUnderlineOverTheCellsTwoBottomLinesOnTheTextScreen) {
  struct Case {
    TextCursor cursor;
    PixelRect area;
  };
  // The last three positions lie just off the 25 by 80 grid and expect an empty rectangle.
  const Case cases[] = {
      {{1, 1, 7}, {0, 14, 8, 2}},        // lines 14 and 15 of the first cell
      {{14, 1, 7}, {0, 222, 8, 2}},      // below the menu
      {{25, 80, 15}, {632, 398, 8, 2}},  // the last cell, the screen's last two lines
      {{0, 1, 7}, {}},
      {{26, 1, 7}, {}},
      {{1, 81, 7}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextCursorRect(c.cursor), c.area) << c.cursor.row << "," << c.cursor.col;
    Frame frame;
    PlaceScreen(Filled(640, 400, 0x0000AA), frame);
    // Copied before drawing, so pixels outside the cursor can be compared with what was there.
    // With an empty area that means the whole frame.
    const std::vector<std::uint32_t> before = frame.pixels;
    DrawTextCursor(frame, c.cursor);
    ASSERT_EQ(frame.height, 400);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const PixelRect& a = c.area;
        const bool inside = x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
        // ASSERT stops at the first wrong pixel instead of reporting up to 256,000.
        ASSERT_EQ(frame.At(x, y),
                  inside ? PaletteRgb(c.cursor.colour) : before[y * frame.width + x])
            << c.cursor.row << "," << c.cursor.col << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace qvs::test
