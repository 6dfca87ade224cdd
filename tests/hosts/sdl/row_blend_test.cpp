// The rows of the text screen as sharp scaling blends them.
#include "hosts/sdl/row_blend.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

// The rows of a sharp scaling, by the book: each source row enlarged by
// the whole factor, then sampled linearly at the output rows' centres.
std::vector<double> ModelRows(const std::vector<double>& column, int rows_out) {
  const int rows_in = static_cast<int>(column.size());
  const int k = (rows_out + rows_in - 1) / rows_in;
  const int big = rows_in * k;
  std::vector<double> out;
  for (int y = 0; y < rows_out; ++y) {
    const double v = std::clamp((y + 0.5) * big / rows_out - 0.5, 0.0, big - 1.0);
    const int y0 = static_cast<int>(v), y1 = std::min(y0 + 1, big - 1);
    out.push_back(column[y0 / k] * (1 - (v - y0)) + column[y1 / k] * (v - y0));
  }
  return out;
}

TEST(SdlRowBlend, TheTextScreensRowsAsSharpScalingMakesThem) {
  for (int rows_out : {480, 960, 1440, 1920, 2400, 1080}) {
    const int rows_in = 400;
    Frame in;
    in.width = 3;
    in.height = rows_in;
    in.pixels.resize(3 * rows_in);
    std::vector<double> red(rows_in), green(rows_in), blue(rows_in);
    for (int y = 0; y < rows_in; ++y) {
      // Light and dark rows as glyph strokes make them.
      red[y] = (y * 37) % 5 == 0 ? 255 : 0;
      green[y] = (y * 11) % 3 == 0 ? 170 : 85;
      blue[y] = y % 2 ? 255 : 0;
      for (int x = 0; x < 3; ++x)
        in.pixels[y * 3 + x] = static_cast<std::uint32_t>(red[y]) << 16 |
                               static_cast<std::uint32_t>(green[y]) << 8 |
                               static_cast<std::uint32_t>(blue[y]);
    }
    const auto taps = SharpRowTaps(rows_in, rows_out);
    ASSERT_EQ(static_cast<int>(taps.size()), rows_out);
    Frame out;
    out.width = 3;
    out.height = rows_out;
    out.pixels.assign(3 * rows_out, 0);
    BlendRows(in, taps, RowSpan{0, rows_out - 1}, out);
    const auto r = ModelRows(red, rows_out), g = ModelRows(green, rows_out),
               b = ModelRows(blue, rows_out);
    int blended = 0;
    for (int y = 0; y < rows_out; ++y) {
      const RowTap& t = taps[y];
      EXPECT_TRUE(t.second == t.first || t.second == t.first + 1) << rows_out << " row " << y;
      blended += t.weight != 0;
      const std::uint32_t p = out.At(1, y);
      EXPECT_NEAR((p >> 16) & 255, r[y], 1.0) << rows_out << " row " << y;
      EXPECT_NEAR((p >> 8) & 255, g[y], 1.0) << rows_out << " row " << y;
      EXPECT_NEAR(p & 255, b[y], 1.0) << rows_out << " row " << y;
    }
    // Five times 400 rows is 2400 whole rows: nothing to blend.
    if (rows_out == 2400) {
      EXPECT_EQ(blended, 0);
    }
    // Each source row is blended along one output row at most on each side.
    if (rows_out == 960) {
      EXPECT_LE(blended, rows_in);
    }
  }
}

// A blink redraws only the output rows that read the cursor's rows, and
// gives the same picture as blending everything again.
TEST(SdlRowBlend, RedrawingTheRowsThatReadAChangeEqualsRedrawingAll) {
  Frame in;
  in.width = 8;
  in.height = 400;
  in.pixels.assign(8 * 400, 0x0000AA);
  const auto taps = SharpRowTaps(400, 480);
  Frame before{8, 480, std::vector<std::uint32_t>(8 * 480, 0)};
  BlendRows(in, taps, RowSpan{0, 479}, before);
  for (int y : {14, 15}) std::fill_n(in.pixels.begin() + y * 8, 8, 0xAAAAAA);  // an underline
  Frame partial = before;
  const RowSpan span = OutputRowsReading(taps, 14, 15);
  EXPECT_EQ(span.first, 17);  // rows 14 and 15 land on rows 17 and 18 of 480
  EXPECT_EQ(span.last, 18);
  BlendRows(in, taps, span, partial);
  Frame whole{8, 480, std::vector<std::uint32_t>(8 * 480, 0)};
  BlendRows(in, taps, RowSpan{0, 479}, whole);
  EXPECT_EQ(partial.pixels, whole.pixels);
  EXPECT_NE(partial.pixels, before.pixels);
  EXPECT_GT(OutputRowsReading(taps, 500, 600).first, OutputRowsReading(taps, 500, 600).last);
}

}  // namespace
}  // namespace qvs::test
