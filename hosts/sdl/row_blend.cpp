/*
 * Works out once, in whole-number arithmetic, which one or two source rows make each output row,
 * then blends pixels from that table. SharpRowTaps builds the table for a pair of heights;
 * OutputRowsReading turns changed source rows into the output rows to redo; the blend functions
 * redo just those. The taps must have been built for the height of the frame being read, as rows
 * are indexed unchecked.
 */
#include "hosts/sdl/row_blend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qvs {

std::vector<RowTap> SharpRowTaps(int rows_in, int rows_out) {
  std::vector<RowTap> taps;
  if (rows_in <= 0 || rows_out <= 0) return taps;
  // Rounded up, so the enlarged rows are never fewer than the output rows: 400 onto 960 gives
  // factor 3 and 1200 rows.
  const int factor = std::max(1, (rows_out + rows_in - 1) / rows_in);
  const long long enlarged = static_cast<long long>(rows_in) * factor;
  taps.reserve(static_cast<std::size_t>(rows_out));
  for (int y = 0; y < rows_out; ++y) {
    // In the enlarged rows: (y + 1/2) * enlarged / rows_out - 1/2, exactly,
    // as a fraction over 2 * rows_out.
    long long twice = (2LL * y + 1) * enlarged - rows_out;  // position * 2 * rows_out
    twice = std::clamp(twice, 0LL, (enlarged - 1) * 2 * rows_out);
    const long long row = twice / (2LL * rows_out);
    const long long rest = twice - row * 2LL * rows_out;  // the fraction, over 2 * rows_out
    RowTap tap;
    tap.first = static_cast<int>(row / factor);
    tap.second = static_cast<int>(std::min(row + 1, enlarged - 1) / factor);
    // For 400 onto 960, y = 2 gives twice 5040, row 2 and rest 1200: source rows 0 and 1, weight
    // 160. Rounding can reach 256, which takes the second row alone.
    tap.weight =
        tap.second == tap.first ? 0 : static_cast<int>((rest * 256 + rows_out) / (2LL * rows_out));
    if (tap.weight == 0) tap.second = tap.first;
    taps.push_back(tap);
  }
  return taps;
}

RowSpan OutputRowsReading(const std::vector<RowTap>& taps, int first, int last) {
  // Starts inverted, so that with no reader first stays above last and BlendRows returns at once.
  RowSpan span{static_cast<int>(taps.size()), -1};
  for (int y = 0; y < static_cast<int>(taps.size()); ++y) {
    const RowTap& t = taps[static_cast<std::size_t>(y)];
    const bool reads = (t.first >= first && t.first <= last) ||
                       (t.weight > 0 && t.second >= first && t.second <= last);
    if (!reads) continue;
    span.first = std::min(span.first, y);
    span.last = std::max(span.last, y);
  }
  return span;
}

void BlendRows(const Frame& in, const std::vector<RowTap>& taps, RowSpan span, Frame& out) {
  span.first = std::max(span.first, 0);
  span.last = std::min(span.last, static_cast<int>(taps.size()) - 1);
  if (span.first > span.last) return;
  BlendRowsInto(in, taps, span, out.pixels.data() + static_cast<std::size_t>(span.first) * in.width,
                in.width);
}

void BlendRowsInto(const Frame& in, const std::vector<RowTap>& taps, RowSpan span,
                   std::uint32_t* rows, int pitch) {
  const int w = in.width;
  for (int y = span.first; y <= span.last; ++y) {
    const RowTap& t = taps[static_cast<std::size_t>(y)];
    const std::uint32_t* a = in.pixels.data() + static_cast<std::size_t>(t.first) * w;
    const std::uint32_t* b = in.pixels.data() + static_cast<std::size_t>(t.second) * w;
    std::uint32_t* to = rows + static_cast<std::ptrdiff_t>(y - span.first) * pitch;
    if (t.weight == 0) {
      std::copy(a, a + w, to);
      continue;
    }
    // The weights add up to 256, so even full channels plus the rounding half fit in 32 bits, and
    // blue cannot carry into red.
    const std::uint32_t wb = static_cast<std::uint32_t>(t.weight), wa = 256 - wb;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t pa = a[x], pb = b[x];
      // Red and blue together, then green: each channel's sum stays apart.
      const std::uint32_t rb = ((pa & 0xFF00FF) * wa + (pb & 0xFF00FF) * wb + 0x800080) >> 8;
      const std::uint32_t g = ((pa & 0x00FF00) * wa + (pb & 0x00FF00) * wb + 0x008000) >> 8;
      to[x] = (rb & 0xFF00FF) | (g & 0x00FF00);
    }
  }
}

}  // namespace qvs
