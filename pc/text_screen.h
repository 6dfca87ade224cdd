#pragma once
// The text screen: cells of a code and a colour, and the text
// position where the next character goes.
#include <array>
#include <cstdint>
#include <string>

#include "pc/display.h"

namespace qvs {

struct TextCell {
  std::uint8_t code = ' ';
  std::uint8_t colour = 7;  // light grey on black
  bool operator==(const TextCell&) const = default;
};

class TextScreen {
 public:
  static constexpr int kRows = kTextRows, kCols = kTextCols;
  // Writing runs in rows 1 to 24; row 25 is never scrolled.
  static constexpr int kLastScrollRow = 24;

  void Clear();
  void SetPosition(int row, int col);
  void PutChar(std::uint8_t code);
  void EndLine();
  // Removes the character before the position, for line entry.
  void BackSpace();

  const TextCell& Cell(int row, int col) const { return cells_[(row - 1) * kCols + (col - 1)]; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  std::string RowText(int row) const;  // the codes of one row, as bytes

 private:
  void ScrollUp();
  TextCell& At(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }

  std::array<TextCell, kRows * kCols> cells_{};
  int row_ = 1;
  int col_ = 1;
  // After a line ends on row 24 the scroll waits for the next character.
  bool scroll_pending_ = false;
};

}  // namespace qvs
