// The icon, drawn in code at every size and as SVG.
#include "hosts/images/app_icon.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

TEST(AppIcon, AStarOnTheMapInWholePixelsAtEverySize) {
  const RgbImage small = IconImage(16);
  ASSERT_EQ(small.width, 16);
  ASSERT_EQ(small.height, 16);
  EXPECT_EQ(small.At(0, 0), PaletteRgb(4));  // the map's red frame
  EXPECT_EQ(small.At(15, 15), PaletteRgb(4));
  EXPECT_EQ(small.At(8, 8), PaletteRgb(14));   // the star's centre
  EXPECT_EQ(small.At(8, 5), PaletteRgb(14));   // its top corner
  EXPECT_EQ(small.At(8, 6), PaletteRgb(0));    // hollow inside
  EXPECT_EQ(small.At(13, 8), PaletteRgb(10));  // the selection circle
  // Larger icons are whole-number enlargements of the 16-pixel one: at 48, k is 3, so pixel (47,
  // 47) must repeat small (15, 15) and no blended colour can appear.
  for (int size : {32, 48, 64, 128, 256}) {
    const RgbImage big = IconImage(size);
    ASSERT_EQ(big.width, size);
    const int k = size / 16;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        ASSERT_EQ(big.At(x, y), small.At(x / k, y / k)) << size << " at " << x << "," << y;
  }
  // 20 is no multiple of 16 and 0 has no pixels: both give an empty picture, not a scaled one.
  EXPECT_TRUE(IconImage(20).pixels.empty());
  EXPECT_TRUE(IconImage(0).pixels.empty());
}

TEST(AppIcon, TheSvgDrawsTheSameSquares) {
  const RgbImage art = IconImage(16);
  const std::string svg = IconSvg();
  EXPECT_NE(svg.find("viewBox=\"0 0 16 16\""), std::string::npos);
  int coloured = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Black squares have no rect of their own in the SVG; the one black ground shows through
      // there.
      if (art.At(x, y) == 0) continue;
      ++coloured;
      char square[96];
      // %06X pads the colour, so 0x0000AA is looked for as #0000AA, not #AA.
      std::snprintf(square, sizeof square,
                    "<rect x=\"%d\" y=\"%d\" width=\"1\" height=\"1\" fill=\"#%06X\"/>", x, y,
                    art.At(x, y));
      EXPECT_NE(svg.find(square), std::string::npos) << square;
    }
  }
  int rects = 0;
  // The finds above would miss surplus squares; the count catches them. Searching from at + 1
  // steps past the match just found.
  for (std::size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1))
    ++rects;
  EXPECT_EQ(rects, coloured + 1);  // and the black ground
}

}  // namespace
}  // namespace qvs::test
