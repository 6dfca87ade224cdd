/*
 * Draws the emulated PC's screen into RGB pictures and checks them pixel by pixel. Text cells are
 * compared with the code page 437 font through ExpectCell, graphics pixels with the palette at
 * chosen points. The fixture's pc holds a text screen, a graphics screen and the mode that picks
 * between them. Tests write to these directly and then call RenderScreen for a new picture,
 * RenderScreenInto for a reused one, or RenderTextCell for a single cell.
 */
#include "hosts/images/screen_image.h"

#include <gtest/gtest.h>

#include "pc/font.h"
#include "pc/pc.h"

#include "support/input_queue_host.h"

namespace qvs::test {
namespace {

class ScreenImageTest : public ::testing::Test {
 protected:
  // Every pixel of the 8x16 cell at (row, col), from 1, compared with the
  // glyph of `code` in the two colours.
  static void ExpectCell(const RgbImage& image, int row, int col, int code, std::uint32_t ink,
                         std::uint32_t paper) {
    const Glyph& glyph = Cp437Font()[code];
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x) {
        // Bit 7 is the leftmost pixel: a glyph row of 0x81 sets x = 0 and x = 7.
        const bool set = glyph[y] & (0x80 >> x);
        // Cells count from 1, pixels from 0: cell (25, 79) starts at x = 78 * 8 = 624, y = 24 * 16
        // = 384.
        ASSERT_EQ(image.At((col - 1) * kCellWidth + x, (row - 1) * kCellHeight + y),
                  set ? ink : paper)
            << "cell " << row << "," << col << " pixel " << x << "," << y;
      }
  }

  // host stands before pc because members are built in the order declared and pc is built from
  // host.
  test::InputQueueHost host;
  Pc pc{host};
};

TEST(Palette, IsTheStandardSixteenColours) {
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(PaletteRgb(c), expected[c]) << "colour " << c;
}

TEST_F(ScreenImageTest, TextModeDrawsEachCellAsItsGlyph) {
  pc.mode = ScreenMode::Text;
  pc.text.SetPosition(25, 79);
  pc.text.PutChar('Q');  // the last row is not scrolled: a good corner to check
  pc.text.SetPosition(1, 1);
  // 0xDB is the solid block in code page 437, so the whole cell must be ink.
  pc.text.PutChar(0xDB);
  const RgbImage image = RenderScreen(pc);
  ASSERT_EQ(image.width, kTextScreenWidth);
  ASSERT_EQ(image.height, kTextScreenHeight);
  ASSERT_EQ(image.pixels.size(), std::size_t{kTextScreenWidth} * kTextScreenHeight);
  ExpectCell(image, 25, 79, 'Q', 0xAAAAAA, 0x000000);
  ExpectCell(image, 1, 1, 0xDB, 0xAAAAAA, 0x000000);
  ExpectCell(image, 1, 2, ' ', 0xAAAAAA, 0x000000);
  ExpectCell(image, 25, 80, ' ', 0xAAAAAA, 0x000000);
}

TEST_F(ScreenImageTest, TextCellColourIsInkInTheLowNibbleOnPaperWithoutTheBlinkBit) {
  // For 0x9E the ink is 0x9E & 0x0F = 14, yellow, and the paper (0x9E >> 4) & 7 = 1, blue: the top
  // bit falls away.
  struct Case {
    std::uint8_t colour;
    std::uint32_t ink, paper;
  } const cases[] = {
      {0x1E, 0xFFFF55, 0x0000AA},  // yellow on blue
      {0x9E, 0xFFFF55, 0x0000AA},  // the blink bit changes nothing
      {0x70, 0x000000, 0xAAAAAA},  // black on light grey
      {0xF4, 0xAA0000, 0xAAAAAA},  // paper has only 8 colours
  };
  // Drawn once; the cases then paint the same cell in turn, so each must fully cover the one
  // before.
  RgbImage image = RenderScreen(pc);
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.colour});
    RenderTextCell(image, 12, 40, TextCell{'g', c.colour});
    ExpectCell(image, 12, 40, 'g', c.ink, c.paper);
    // With ink and paper both 0 the whole cell must be black, whatever the glyph.
    ExpectCell(image, 12, 41, ' ', 0, 0);  // neighbours untouched
    ExpectCell(image, 13, 40, ' ', 0, 0);
  }
}

TEST_F(ScreenImageTest, GraphicsModeMapsEveryPixelThroughThePalette) {
  pc.mode = ScreenMode::Graphics;
  // Colour c lands at (40c, 30c), the last one at (600, 450), still inside the screen.
  for (int c = 0; c < 16; ++c) pc.graphics.Set(c * 40, c * 30, static_cast<std::uint8_t>(c));
  const int right = kScreenWidth - 1, bottom = kScreenHeight - 1;
  // Different colours in the corners catch a picture with a wrong row length or one turned upside
  // down.
  pc.graphics.Set(right, 0, 12);
  pc.graphics.Set(0, bottom, 9);
  pc.graphics.Set(right, bottom, 15);
  const RgbImage image = RenderScreen(pc);
  ASSERT_EQ(image.width, kScreenWidth);
  ASSERT_EQ(image.height, kScreenHeight);
  ASSERT_EQ(image.pixels.size(), std::size_t{kScreenWidth} * kScreenHeight);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(image.At(c * 40, c * 30), PaletteRgb(c)) << c;
  EXPECT_EQ(image.At(right, 0), 0xFF5555u);
  EXPECT_EQ(image.At(0, bottom), 0x5555FFu);
  EXPECT_EQ(image.At(right, bottom), 0xFFFFFFu);
  EXPECT_EQ(image.At(1, 0), 0x000000u);
}

TEST_F(ScreenImageTest, FollowsTheModeTheScreenIsIn) {
  pc.text.PutChar('X');
  // Only the mode changes here: the X stays in text memory while graphics is shown, and is drawn
  // when text returns.
  pc.mode = ScreenMode::Graphics;
  EXPECT_EQ(RenderScreen(pc).height, kScreenHeight);
  pc.mode = ScreenMode::Text;
  const RgbImage image = RenderScreen(pc);
  EXPECT_EQ(image.height, kTextScreenHeight);
  ExpectCell(image, 1, 1, 'X', 0xAAAAAA, 0);
}

// Drawn into the memory of the picture before, from either mode to the
// other: the same picture as one made afresh, nothing of the old left.
TEST_F(ScreenImageTest, DrawnIntoAnOldPictureIsThePictureMadeAfresh) {
  pc.text.PutChar('X');
  // Colour 9 everywhere makes a pixel left over from the graphics picture stand out in the text
  // one.
  pc.graphics.Fill(9);
  RgbImage image;
  // The first pass starts from an empty picture; the next two change its height down and up again.
  for (ScreenMode mode : {ScreenMode::Graphics, ScreenMode::Text, ScreenMode::Graphics}) {
    pc.mode = mode;
    RenderScreenInto(pc, image);
    const RgbImage fresh = RenderScreen(pc);
    EXPECT_EQ(image.width, fresh.width);
    EXPECT_EQ(image.height, fresh.height);
    EXPECT_EQ(image.pixels, fresh.pixels);
  }
}

}  // namespace
}  // namespace qvs::test
