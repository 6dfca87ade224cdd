/*
 * Writes characters into the cell grid and moves the position after each. A line ending on row 24
 * only marks a scroll as due; the next PutChar carries it out, while Clear or SetPosition cancels
 * it, so a full screen stays visible until more text comes.
 */
#include "pc/text_screen.h"

#include <algorithm>

namespace qvs {

void TextScreen::Clear() {
  cells_.fill(TextCell{});
  row_ = col_ = 1;
  scroll_pending_ = false;
}

void TextScreen::SetPosition(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
  scroll_pending_ = false;
}

void TextScreen::ScrollUp() {
  // Rows 2 to 24 move to rows 1 to 23; std::copy allows this overlap because the destination
  // starts before the source.
  std::copy(cells_.begin() + kCols, cells_.begin() + kLastScrollRow * kCols, cells_.begin());
  std::fill(cells_.begin() + (kLastScrollRow - 1) * kCols, cells_.begin() + kLastScrollRow * kCols,
            TextCell{});
}

void TextScreen::PutChar(std::uint8_t code) {
  if (scroll_pending_) {
    ScrollUp();
    scroll_pending_ = false;
  }
  At(row_, col_) = TextCell{code, 7};
  if (col_ < kCols) {
    ++col_;
    return;
  }
  // A full row wraps to the next one, like a line that ends there.
  EndLine();
}

void TextScreen::EndLine() {
  col_ = 1;
  if (row_ < kLastScrollRow) {
    ++row_;
  } else if (row_ == kLastScrollRow) {
    scroll_pending_ = true;
  }
  // On row 25 (reached only by SetPosition) the position stays put.
}

void TextScreen::BackSpace() {
  if (col_ > 1) {
    --col_;
  } else if (row_ > 1 && !scroll_pending_) {
    --row_;
    col_ = kCols;
  } else {
    return;
  }
  scroll_pending_ = false;
  At(row_, col_) = TextCell{};
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  for (int c = 1; c <= kCols; ++c) text += static_cast<char>(Cell(row, c).code);
  return text;
}

}  // namespace qvs
