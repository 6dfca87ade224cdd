/*
 * Checks the 80 by 25 text screen through its public calls: text goes in with PutChar and EndLine
 * and is read back with Cell and RowText. Rows and columns count from 1. The position carries
 * state between the calls: a line ended on row 24 leaves a scroll pending, which the next PutChar
 * carries out and SetPosition drops. Rows 1 to 24 scroll, while row 25 stays put.
 */
#include "pc/text_screen.h"

#include <string>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

std::string Trimmed(const TextScreen& screen, int row) {
  std::string text = screen.RowText(row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void WriteLine(TextScreen& screen, const std::string& text) {
  for (char c : text) screen.PutChar(static_cast<std::uint8_t>(c));
  screen.EndLine();
}

TEST(TextScreen, StartsBlankLightGreyOnBlack) {
  TextScreen screen;
  EXPECT_EQ(screen.Cell(1, 1), (TextCell{' ', 7}));
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Col(), 1);
}

TEST(TextScreen, LinesBelowRow24ScrollOnlyWhenTheNextCharacterComes) {
  TextScreen screen;
  screen.SetPosition(25, 1);
  screen.PutChar('Z');  // row 25 holds the status line and never scrolls
  screen.SetPosition(1, 1);
  for (int row = 1; row <= 24; ++row) WriteLine(screen, "line " + std::to_string(row));
  // The line on row 24 has ended, but nothing has moved yet.
  EXPECT_EQ(Trimmed(screen, 1), "line 1");
  EXPECT_EQ(Trimmed(screen, 24), "line 24");
  EXPECT_EQ(screen.Row(), 24);
  EXPECT_EQ(screen.Col(), 1);

  screen.PutChar('n');
  EXPECT_EQ(Trimmed(screen, 1), "line 2");
  EXPECT_EQ(Trimmed(screen, 23), "line 24");
  EXPECT_EQ(Trimmed(screen, 24), "n");
  EXPECT_EQ(Trimmed(screen, 25), "Z");
}

TEST(TextScreen, EndLineAloneOnRow24DoesNotScrollTwice) {
  TextScreen screen;
  screen.SetPosition(24, 1);
  WriteLine(screen, "a");
  screen.EndLine();  // an empty line: still one pending scroll
  screen.PutChar('b');
  EXPECT_EQ(Trimmed(screen, 23), "a");
  EXPECT_EQ(Trimmed(screen, 24), "b");
}

TEST(TextScreen, SetPositionCancelsAPendingScroll) {
  TextScreen screen;
  screen.SetPosition(24, 1);
  WriteLine(screen, "keep");
  // Had the scroll stayed pending, the x would have moved "keep" up to row 23.
  screen.SetPosition(5, 10);
  screen.PutChar('x');
  EXPECT_EQ(Trimmed(screen, 24), "keep");
  EXPECT_EQ(screen.Cell(5, 10).code, 'x');
}

TEST(TextScreen, AFullRowWrapsToTheNext) {
  TextScreen screen;
  screen.SetPosition(3, 79);
  for (char c : std::string("abc")) screen.PutChar(static_cast<std::uint8_t>(c));
  EXPECT_EQ(screen.Cell(3, 79).code, 'a');
  EXPECT_EQ(screen.Cell(3, 80).code, 'b');
  EXPECT_EQ(screen.Cell(4, 1).code, 'c');
}

TEST(TextScreen, ClearBlanksEverythingAndHomesThePosition) {
  TextScreen screen;
  screen.SetPosition(10, 10);
  screen.PutChar('x');
  screen.Clear();
  EXPECT_EQ(screen.Cell(10, 10).code, ' ');
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Col(), 1);
}

TEST(TextScreen, PositionsOutsideTheScreenAreKeptOnIt) {
  TextScreen screen;
  screen.SetPosition(0, 0);
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Col(), 1);
  screen.SetPosition(99, 99);
  EXPECT_EQ(screen.Row(), 25);
  EXPECT_EQ(screen.Col(), 80);
  // The q is written at 25,80, and the r must not land on top of it.
  screen.PutChar('q');
  screen.PutChar('r');  // wraps on row 25 without leaving the screen
  EXPECT_EQ(screen.Cell(25, 80).code, 'q');
}

}  // namespace
}  // namespace qvs::test
