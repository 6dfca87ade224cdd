#pragma once
// Sharp scaling of the text screen's rows, worked out exactly: at whole
// scales the 640 columns are whole blocks and only the 400 rows need the
// sharp step (each row enlarged by the next whole factor, the result
// reduced linearly onto the picture's rows, pixel centres onto pixel
// centres, as a GPU samples). Done here row by row, a blinking cursor
// redraws the few rows it touches instead of the whole window. Free of SDL.
#include <cstdint>
#include <vector>

#include "hosts/common/frame.h"

namespace qvs {

struct RowTap {
  int first = 0;   // the source row read
  int second = 0;  // the row blended into it (the same row when none is)
  int weight = 0;  // of `second`, out of 256
};

// One tap per output row, for `rows_in` source rows onto `rows_out`.
std::vector<RowTap> SharpRowTaps(int rows_in, int rows_out);

// The first and last output rows that read any source row from `first` to
// `last`; first > last when none does.
struct RowSpan {
  int first = 0, last = -1;
};
RowSpan OutputRowsReading(const std::vector<RowTap>& taps, int first, int last);

// Output rows `span` of `out` (as wide as `in`, one row per tap) blended
// from `in`.
void BlendRows(const Frame& in, const std::vector<RowTap>& taps, RowSpan span, Frame& out);
// The same into memory of the caller's (a locked texture): `rows` is
// output row span.first, each row `pitch` pixels after the one before;
// `span` lies within the taps.
void BlendRowsInto(const Frame& in, const std::vector<RowTap>& taps, RowSpan span,
                   std::uint32_t* rows, int pitch);

}  // namespace qvs
