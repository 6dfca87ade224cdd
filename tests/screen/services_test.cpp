/*
 * Checks the drawing, text, keyboard and sound services through what they leave behind: pixels in
 * the bitmap, cells on the text screen, the pen, keys still waiting and calls to the host. Several
 * drawing tests use a colour not otherwise on the screen and gather its pixels with PixelsOf, so
 * shapes can be compared as sets of points. Keyboard tests queue keys in the host, or work on a
 * KeyboardBuffer alone.
 */
#include "screen/services.h"

#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "pc/font.h"
#include "pc/host_stop.h"
#include "base/ends.h"

#include "support/input_queue_host.h"

namespace qvs::test {
namespace {

using Points = std::set<std::pair<int, int>>;

// Scans the whole bitmap, so a pixel set astray shows up as well as a missing one.
Points PixelsOf(const Pc& pc, int colour) {
  Points points;
  for (int y = 0; y < Bitmap::kHeight; ++y)
    for (int x = 0; x < Bitmap::kWidth; ++x)
      if (pc.graphics.Get(x, y) == colour) points.insert({x, y});
  return points;
}

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGraphicsScreen(pc); }
  test::InputQueueHost host;
  Pc pc{host};
};

TEST_F(GraphicsTest, LinesIncludeBothEndsAndLeaveThePenOnTheSecond) {
  DrawLine(pc, 10, 20, 14, 22, 5);
  Points p = PixelsOf(pc, 5);
  EXPECT_TRUE(p.count({10, 20}));
  EXPECT_TRUE(p.count({14, 22}));
  EXPECT_EQ(p.size(), 5u);
  EXPECT_EQ(std::make_pair(pc.pen_x, pc.pen_y), std::make_pair(14, 22));

  DrawLine(pc, 100, 100, 100, 100, 9);
  EXPECT_EQ(PixelsOf(pc, 9), (Points{{100, 100}}));
}

TEST_F(GraphicsTest, DiamondPathSetsExactlyTheTwelveOutlinePixels) {
  const Points diamond = {{50, 47}, {51, 48}, {52, 49}, {53, 50}, {52, 51}, {51, 52},
                          {50, 53}, {49, 52}, {48, 51}, {47, 50}, {48, 49}, {49, 48}};
  // The three spellings must mean the same. The b makes the move up 3 draw nothing, ending at (50,
  // 47); f, g, h and e then go down right, down left, up left and up right, back to where they
  // began: 4 * 3 = 12 pixels.
  for (const char* path : {"c 14bu3f3g3h3e3", "C14BU3F3G3H3E3", "c 14 b u 3 f 3 g 3 h 3 e 3"}) {
    SetGraphicsScreen(pc);
    SetPixel(pc, 50, 50, 0);  // pen on the centre
    DrawPath(pc, path);
    EXPECT_EQ(PixelsOf(pc, 14), diamond) << path;
    EXPECT_EQ(std::make_pair(pc.pen_x, pc.pen_y), std::make_pair(50, 47)) << path;
  }
}

TEST_F(GraphicsTest, PathInColourZeroErasesOnlyTheOutline) {
  FillBox(pc, 40, 40, 60, 60, 3);
  // Puts the pen at the centre in the box's own colour, so the picture does not change.
  SetPixel(pc, 50, 50, 3);
  DrawPath(pc, "c0bu3f3g3h3e3");
  // Everything outside the 21 by 21 box is already 0; the erased outline adds 12 to it.
  EXPECT_EQ(PixelsOf(pc, 0).size(), std::size_t{kScreenWidth} * kScreenHeight - 21 * 21 + 12);
  EXPECT_EQ(pc.graphics.Get(50, 50), 3);
}

TEST_F(GraphicsTest, PathMovesInEveryDirection) {
  SetPixel(pc, 100, 100, 0);
  DrawPath(pc, "c2u2r2d2l2");
  EXPECT_EQ(PixelsOf(pc, 2), (Points{{100, 100},
                                     {100, 99},
                                     {100, 98},
                                     {101, 98},
                                     {102, 98},
                                     {102, 99},
                                     {102, 100},
                                     {101, 100}}));
}

TEST_F(GraphicsTest, UnknownPathCommandIsAFailure) { EXPECT_THROW(DrawPath(pc, "c1x3"), Failure); }

TEST_F(GraphicsTest, BoxesOutlineOrFillTheirCorners) {
  DrawBox(pc, 0, 0, 500, 479, 4);
  // Two full rows of 501, and two sides of 478 that leave out the corners already counted.
  EXPECT_EQ(PixelsOf(pc, 4).size(), 2u * 501 + 2u * 478);
  EXPECT_EQ(pc.graphics.Get(0, 0), 4);
  EXPECT_EQ(pc.graphics.Get(500, 479), 4);
  EXPECT_EQ(pc.graphics.Get(1, 1), 0);

  FillBox(pc, 503, 320, 638, 478, 1);
  EXPECT_EQ(PixelsOf(pc, 1).size(), 136u * 159);
}

TEST_F(GraphicsTest, CircleIsSymmetricWithTheRadiusOnTheAxes) {
  DrawCircle(pc, 200, 200, 5, 10);
  Points p = PixelsOf(pc, 10);
  for (auto [dx, dy] : {std::pair{5, 0}, {-5, 0}, {0, 5}, {0, -5}})
    EXPECT_TRUE(p.count({200 + dx, 200 + dy})) << dx << "," << dy;
  // The centre's coordinates are equal, so 400 - x mirrors left and right, and swapping x and y
  // mirrors on the diagonal; together they cover all eight parts. A squared distance from 16 to 36
  // keeps each pixel within one of radius 5.
  for (auto [x, y] : p) {
    EXPECT_TRUE(p.count({400 - x, y}));
    EXPECT_TRUE(p.count({y, x}));
    int r2 = (x - 200) * (x - 200) + (y - 200) * (y - 200);
    EXPECT_GE(r2, 16);
    EXPECT_LE(r2, 36);
  }
  // The star symbol's corners (3 away) stay clear of it.
  EXPECT_FALSE(p.count({203, 200}));
  DrawCircle(pc, 200, 200, 5, 0);
  EXPECT_TRUE(PixelsOf(pc, 10).empty());
}

// Each shape lies partly outside the bitmap; the part inside must still be drawn, right into the
// corners.
TEST_F(GraphicsTest, DrawingOffTheScreenIsClipped) {
  DrawLine(pc, -10, -10, 10, 10, 6);
  DrawCircle(pc, 0, 0, 5, 6);
  FillBox(pc, 630, 470, 700, 500, 6);
  EXPECT_EQ(pc.graphics.Get(0, 0), 6);
  EXPECT_EQ(pc.graphics.Get(kScreenWidth - 1, kScreenHeight - 1), 6);
}

TEST_F(GraphicsTest, TextWritesWholeCellsWhiteOnBlack) {
  FillBox(pc, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 1);
  // Row and column count from 1: column 65 starts at x 512 and row 2 at y 16.
  SetTextPosition(pc, 2, 65);
  WriteText(pc, "A ");
  const Glyph& a = Cp437Font()['A'];
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 8; ++col) {
      int expected = (a[row] >> (7 - col)) & 1 ? 15 : 0;
      EXPECT_EQ(pc.graphics.Get(64 * 8 + col, 16 + row), expected);
      EXPECT_EQ(pc.graphics.Get(65 * 8 + col, 16 + row), 0) << "a blank erases";
    }
  EXPECT_EQ(pc.graphics.Get(66 * 8, 16), 1);
}

TEST_F(GraphicsTest, WriteNumberAddsATrailingBlank) {
  SetTextPosition(pc, 4, 70);
  // Filling after the position is set also shows that drawing a box does not move the text cursor.
  FillBox(pc, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 1);
  WriteNumber(pc, 7);
  // " 7 " covers columns 70 to 72; column 73 is untouched.
  EXPECT_EQ(pc.graphics.Get(71 * 8, 48), 0);
  EXPECT_EQ(pc.graphics.Get(72 * 8, 48), 1);
}

TEST(ScreenModes, GraphicsSwitchFailsWithoutTheModeAndLeavesTheTextScreen) {
  test::InputQueueHost host;
  Pc pc(host, DisplayAdapter{/*has_vga=*/false});
  EXPECT_THROW(SetGraphicsScreen(pc), Failure);
  EXPECT_EQ(pc.mode, ScreenMode::Text);
}

TEST(ScreenModes, TextScreenSetUpClearsAndHomes) {
  test::InputQueueHost host;
  Pc pc(host);
  SetGraphicsScreen(pc);
  SetTextScreen(pc);
  EXPECT_EQ(pc.mode, ScreenMode::Text);
  WriteText(pc, "x");
  EXPECT_EQ(pc.text.Cell(1, 1).code, 'x');
}

TEST(Keys, ReadKeyGivesNothingOneCharacterOrZeroAndScan) {
  test::InputQueueHost host;
  Pc pc(host);
  EXPECT_EQ(ReadKey(pc), "");
  host.Press({Key::Char('a'), Key::Extended(scan::F1)});
  EXPECT_EQ(ReadKey(pc), "a");
  // The length is given because the text begins with a NUL; the second byte, ';', is code 59, the
  // scan code of F1.
  EXPECT_EQ(ReadKey(pc), std::string("\0;", 2));
}

// The buffer holds 15 keys: the sixteenth is refused, the earlier ones stay, and one Pop makes
// room for one more.
TEST(Keys, BufferDropsKeysPastFifteen) {
  KeyboardBuffer buffer;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(buffer.Push(Key::Char('a' + i)));
  EXPECT_FALSE(buffer.Push(Key::Char('z')));
  EXPECT_EQ(buffer.Pop(), Key::Char('a'));
  EXPECT_TRUE(buffer.Push(Key::Char('z')));
  std::string order;
  while (auto key = buffer.Pop()) order += static_cast<char>(key->ascii);
  EXPECT_EQ(order, "bcdefghijklmnoz");
}

TEST(Keys, TakingOneKeyLeavesTheOthersInOrderAcrossTheWrap) {
  KeyboardBuffer buffer;
  for (int i = 0; i < 10; ++i) buffer.Push(Key::Char('a' + i));
  for (int i = 0; i < 8; ++i) buffer.Pop();  // the head near the end of the ring
  for (char c : std::string("xy\x1bz\x1bw")) buffer.Push(Key::Char(static_cast<std::uint8_t>(c)));
  EXPECT_TRUE(buffer.Take(Key::Char(27)));
  EXPECT_FALSE(buffer.Take(Key::Char('q')));
  std::string order;
  while (auto key = buffer.Pop()) order += static_cast<char>(key->ascii);
  EXPECT_EQ(order, "ijxyz\x1bw") << "only the first Escape went";
}

// Backspace takes the 2, Left and Escape are ignored, and 5 follows the 1, so the line is 15.
TEST(Keys, ReadLineEchoesEditsWithBackspaceAndEndsTheLine) {
  test::InputQueueHost host;
  Pc pc(host);
  SetTextPosition(pc, 10, 20);
  host.Press({Key::Char('1'), Key::Char('2'), Key::Char(8), Key::Extended(scan::Left),
              Key::Char(27), Key::Char('5'), Key::Char(13)});
  EXPECT_EQ(ReadLine(pc, "Amount: "), "15");
  EXPECT_EQ(pc.text.RowText(10).substr(19, 12), "Amount: 15  ");
  EXPECT_EQ(pc.text.Row(), 11);
  EXPECT_EQ(pc.text.Col(), 1);
}

TEST(Keys, ReadLineBackspaceNeverEatsThePrompt) {
  test::InputQueueHost host;
  Pc pc(host);
  host.Press({Key::Char(8), Key::Char(8), Key::Char(13)});
  EXPECT_EQ(ReadLine(pc, "P: "), "");
  EXPECT_EQ(pc.text.RowText(1).substr(0, 3), "P: ");
}

TEST(Keys, ReadLineStopsTakingCharactersAtTheEndOfTheRow) {
  test::InputQueueHost host;
  Pc pc(host);
  // From here the five characters taken fill columns 75 to 79; column 80 stays free and nothing
  // runs on to row 11.
  SetTextPosition(pc, 10, 75);
  host.Type("abcdefghij");
  host.Press(Key::Char(13));
  EXPECT_EQ(ReadLine(pc, ""), "abcde");
  EXPECT_EQ(pc.text.RowText(11).find_first_not_of(' '), std::string::npos);
}

TEST(Sound, PlayToneIsCountedAndPauseGoesToTheHost) {
  test::InputQueueHost host;
  Pc pc(host);
  PlayTone(pc, 880, 0.25);
  Pause(pc, 2);
  // The tone is counted both in the Pc and at the host.
  EXPECT_EQ(pc.tones_played, 1);
  EXPECT_EQ(host.tones, 1);
  EXPECT_DOUBLE_EQ(host.paused_seconds, 2);
}

}  // namespace
}  // namespace qvs::test
