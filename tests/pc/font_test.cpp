#include "pc/font.h"

#include <algorithm>
#include <bit>
#include <string>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

const Glyph& GlyphOf(int code) { return Cp437Font()[code]; }

int InkCount(const Glyph& glyph) {
  int n = 0;
  for (std::uint8_t row : glyph) n += std::popcount(row);
  return n;
}

bool IsBlankCode(int code) { return code == 0 || code == ' ' || code == 0xFF; }

TEST(Cp437Font, BlankCodesAreBlankAndEveryOtherCodeHasInk) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    if (IsBlankCode(code)) {
      EXPECT_EQ(InkCount(GlyphOf(code)), 0);
    } else {
      EXPECT_GT(InkCount(GlyphOf(code)), 0);
    }
  }
}

// The scripted host reads characters back from the pixels, so a printable
// ASCII glyph must name exactly one code.
TEST(Cp437Font, PrintableAsciiGlyphsAreSharedWithNoOtherCode) {
  for (int ascii = 33; ascii <= 126; ++ascii)
    for (int code = 0; code < 256; ++code) {
      if (code == ascii) continue;
      EXPECT_NE(GlyphOf(ascii), GlyphOf(code))
          << "'" << static_cast<char>(ascii) << "' and code " << code;
    }
}

// The VGA half blocks are not exactly 8 rows each (the console font leaves
// row 7 empty in both), so the test asks for solid runs from their edge.
TEST(Cp437Font, BlockElementsFillTheirPartOfTheCell) {
  for (std::uint8_t row : GlyphOf(0xDB)) EXPECT_EQ(row, 0xFF);  // █

  auto solid_rows = [](const Glyph& g, int from, int step) {
    int n = 0;
    for (int row = from; row >= 0 && row < 16 && g[row] == 0xFF; row += step) ++n;
    return n;
  };
  const Glyph& upper = GlyphOf(0xDF);  // ▀
  const Glyph& lower = GlyphOf(0xDC);  // ▄
  EXPECT_GE(solid_rows(upper, 0, 1), 7);
  EXPECT_EQ(InkCount(upper), 8 * solid_rows(upper, 0, 1));  // nothing below the run
  EXPECT_LE(InkCount(upper), 9 * 8);
  EXPECT_GE(solid_rows(lower, 15, -1), 7);
  EXPECT_EQ(InkCount(lower), 8 * solid_rows(lower, 15, -1));
  EXPECT_LE(InkCount(lower), 9 * 8);

  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(GlyphOf(0xDD)[row], 0xF0) << "▌ row " << row;
    EXPECT_EQ(GlyphOf(0xDE)[row], 0x0F) << "▐ row " << row;
  }
}

// Box lines must reach the cell edges, or frames drawn from them break up.
TEST(Cp437Font, BoxLinesRunEdgeToEdge) {
  auto full_rows = [](const Glyph& g) {
    int n = 0;
    for (std::uint8_t row : g) n += row == 0xFF;
    return n;
  };
  const Glyph& single = GlyphOf(0xC4);  // ─
  EXPECT_GE(full_rows(single), 1);
  EXPECT_LE(full_rows(single), 2);
  EXPECT_EQ(full_rows(single), 16 - std::count(single.begin(), single.end(), 0));

  const Glyph& twin = GlyphOf(0xCD);  // ═: two separate lines
  EXPECT_EQ(full_rows(twin), 2);
  EXPECT_EQ(InkCount(twin), 16);
  int first = -1;
  for (int row = 0; row < 16; ++row)
    if (twin[row] == 0xFF) {
      if (first < 0) {
        first = row;
      } else {
        EXPECT_GT(row, first + 1) << "the two lines of ═ touch";
      }
    }

  for (int code : {0xB3, 0xBA}) {  // │ ║: the same columns in every row
    SCOPED_TRACE("code " + std::to_string(code));
    for (int row = 0; row < 16; ++row) EXPECT_EQ(GlyphOf(code)[row], GlyphOf(code)[0]);
    EXPECT_NE(GlyphOf(code)[0], 0);
  }
  // ┼ is │ and ─ laid over each other.
  for (int row = 0; row < 16; ++row)
    EXPECT_EQ(GlyphOf(0xC5)[row], GlyphOf(0xB3)[row] | GlyphOf(0xC4)[row]);
}

TEST(Cp437Font, ShadesGrowDarkerInOrder) {
  EXPECT_LT(InkCount(GlyphOf(0xB0)), InkCount(GlyphOf(0xB1)));  // ░ ▒
  EXPECT_LT(InkCount(GlyphOf(0xB1)), InkCount(GlyphOf(0xB2)));  // ▒ ▓
  EXPECT_LT(InkCount(GlyphOf(0xB2)), InkCount(GlyphOf(0xDB)));  // ▓ █
}

TEST(Cp437Font, GlyphsAreTheRightWayUpAndRound) {
  auto mirrored = [](std::uint8_t row, int axis_twice) {  // about x = axis_twice / 2
    std::uint8_t out = 0;
    for (int x = 0; x < 8; ++x)
      if (row & (0x80 >> x)) {
        const int mx = axis_twice - x;
        if (mx < 0 || mx > 7) return std::uint8_t{0xAA};  // cannot mirror: not equal
        out |= 0x80 >> mx;
      }
    return out;
  };
  // 'I', 'O', 'H' and 'A' look the same in a mirror (VGA glyphs centre on column 3,
  // or between columns 3 and 4 for an even width).
  for (char c : {'I', 'O', 'H', 'A'}) {
    SCOPED_TRACE(std::string(1, c));
    const Glyph& g = GlyphOf(c);
    bool symmetric_about_some_axis = false;
    for (int axis_twice : {6, 7}) {
      bool all = true;
      for (std::uint8_t row : g) all = all && mirrored(row, axis_twice) == row;
      symmetric_about_some_axis = symmetric_about_some_axis || all;
    }
    EXPECT_TRUE(symmetric_about_some_axis);
  }
  // Row 0 is the top: '_' has its ink low, '^' high, and ↑ points upwards.
  auto ink_rows = [](const Glyph& g, int from, int to) {
    int n = 0;
    for (int row = from; row < to; ++row) n += std::popcount(g[row]);
    return n;
  };
  EXPECT_EQ(ink_rows(GlyphOf('_'), 0, 8), 0);
  EXPECT_EQ(ink_rows(GlyphOf('^'), 8, 16), 0);
  const Glyph& up = GlyphOf(0x1E);  // ▲: widens downwards
  int first_ink = 0;
  while (first_ink < 11 && up[first_ink] == 0) ++first_ink;
  EXPECT_LT(std::popcount(up[first_ink]), std::popcount(up[first_ink + 4]));
  // Bit 7 is the leftmost pixel: '[' leans left of ']', and '/' climbs to
  // the right.
  auto centre_x = [](const Glyph& g, int from, int to) {
    double sum = 0;
    int n = 0;
    for (int row = from; row < to; ++row)
      for (int x = 0; x < 8; ++x)
        if (g[row] & (0x80 >> x)) sum += x, ++n;
    return sum / n;
  };
  EXPECT_LT(centre_x(GlyphOf('['), 0, 16), centre_x(GlyphOf(']'), 0, 16));
  EXPECT_GT(centre_x(GlyphOf('/'), 0, 8), centre_x(GlyphOf('/'), 8, 16));
}

}  // namespace
}  // namespace qvs::test
