#include "hosts/common/screen_rows.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "screen/procedures.h"
#include "screen/services.h"
#include "pc/font.h"

#include "support/input_queue_host.h"

namespace qvs::test {
namespace {

class ScreenTextTest : public ::testing::Test {
 protected:
  void Glyph(int row, int col, std::uint8_t code, int ink, int paper) {
    pc_.painter().PlotGlyph(col * 8, row * 16, Cp437Font()[code], ink, paper);
  }
  std::string Row(int row) { return ScreenRows(pc_).at(row); }

  test::InputQueueHost host_;
  Pc pc_{host_};
};

TEST_F(ScreenTextTest, TextModeHasTwentyFiveTrimmedRows) {
  SetTextPosition(pc_, 1, 3);
  WriteText(pc_, "Menu   ");
  SetTextPosition(pc_, 25, 1);
  WriteText(pc_, "last");
  auto rows = ScreenRows(pc_);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "  Menu");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[24], "last");
}

TEST_F(ScreenTextTest, TextModeCodesOutsidePrintableShowAsQuestionMarks) {
  std::string codes;
  for (int c : {0, 1, 31, 32, 65, 126, 127, 128, 219, 255}) codes += static_cast<char>(c);
  codes += 'z';
  WriteText(pc_, codes);
  EXPECT_EQ(ScreenRows(pc_)[0], " ?? A~????z");
}

TEST_F(ScreenTextTest, GraphicsModeHasThirtyRowsDecodedFromThePixels) {
  SetGraphicsScreen(pc_);
  SetTextPosition(pc_, 2, 5);
  WriteText(pc_, "Star: Sol-3 {x}   ");
  SetTextPosition(pc_, 30, 78);
  WriteText(pc_, "end");
  auto rows = ScreenRows(pc_);
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "    Star: Sol-3 {x}");
  EXPECT_EQ(rows[29], std::string(77, ' ') + "end");
}

TEST_F(ScreenTextTest, EveryPrintableCharacterReadsBack) {
  SetGraphicsScreen(pc_);
  std::string all;
  for (int c = 33; c < 127; ++c) all += static_cast<char>(c);
  for (std::size_t i = 0; i < all.size(); ++i)
    Glyph(static_cast<int>(i / 80), static_cast<int>(i % 80), static_cast<std::uint8_t>(all[i]), 15,
          0);
  auto rows = ScreenRows(pc_);
  EXPECT_EQ(rows[0] + rows[1], all);
}

TEST_F(ScreenTextTest, EitherColourMayBeTheInk) {
  SetGraphicsScreen(pc_);
  FillBox(pc_, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 1);  // the panel's blue
  Glyph(0, 0, 'A', 14, 1);
  Glyph(0, 1, 'B', 1, 14);  // inverse video
  Glyph(0, 2, 'C', 0, 15);
  Glyph(0, 3, 'D', 7, 7);  // ink and paper alike: nothing to read
  // Exclusive-or text over the blue fill, as the panel titles are drawn.
  PrintAt(pc_, "Env:", 10, 0, 7);
  EXPECT_EQ(Row(0), "ABC       Env:");
}

TEST_F(ScreenTextTest, CellsThatAreNoGlyphShowAsQuestionMarks) {
  SetGraphicsScreen(pc_);
  Glyph(0, 0, 'A', 15, 0);
  SetPixel(pc_, 0, 0, 4);  // a third colour in the cell
  Glyph(0, 1, 'A', 15, 0);
  SetPixel(pc_, 8 + 7, 15, 15);    // two colours, but no glyph's pattern
  DrawLine(pc_, 16, 3, 23, 3, 9);  // a line across a blank cell
  Glyph(0, 3, 1, 15, 0);           // a glyph of the font outside 32-126
  Glyph(0, 4, 219, 12, 0);         // the full block: one colour only
  Glyph(0, 5, 'k', 15, 0);
  EXPECT_EQ(Row(0), "???? k");
}

TEST_F(ScreenTextTest, StarSymbolsAndFramesDoNotPassForText) {
  SetGraphicsScreen(pc_);
  DrawBox(pc_, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 15);
  DrawCircle(pc_, 200, 200, 10, 14);
  auto rows = ScreenRows(pc_);
  // The frame's cells are lines, not characters, except where a font
  // happens to hold the same pattern; none of them is a letter or digit.
  for (const std::string& row : rows)
    for (char c : row) EXPECT_FALSE(std::isalnum(static_cast<unsigned char>(c))) << row;
}

}  // namespace
}  // namespace qvs::test
