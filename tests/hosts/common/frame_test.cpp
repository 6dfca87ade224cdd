// The window host's geometry and picture: scale choice, letterbox, mouse
// mapping, the frame, the text cursor and the pointer.
#include <gtest/gtest.h>

#include "hosts/common/frame.h"
#include "hosts/common/text_cursor.h"
#include "hosts/common/window_geometry.h"

namespace qvs::test {
namespace {

TEST(SdlWindowScale, LargestWholeScaleThatFitsTheUsableArea) {
  struct Case {
    int w, h, scale;
  };
  const Case cases[] = {
      {800, 600, 1},   {640, 480, 1},   {600, 400, 1},  // too small still gives 1
      {1279, 960, 1},  {1280, 959, 1},  {1280, 960, 2},  {1920, 1040, 2},
      {1920, 1440, 3}, {2560, 1400, 2}, {2560, 1920, 4}, {7680, 4320, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
  }
}

TEST(SdlWindowLetterbox, KeepsFourToThreeCentredWithBars) {
  struct Case {
    int w, h;
    PixelRect picture;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1000, 480, {180, 0, 640, 480}},  // bars left and right
      {640, 1000, {0, 260, 640, 480}},  // bars above and below
      {801, 600, {0, 0, 800, 600}},     // odd spare pixel goes right
      {101, 100, {0, 12, 101, 75}},     // rounding never overflows the area
      {0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Letterbox(c.w, c.h), c.picture) << c.w << "x" << c.h;
  }
}

TEST(SdlWindowMouse, WindowPositionsMapOntoTheScreenAtAnySize) {
  struct Case {
    int x, y;
    PixelRect picture;
    PixelPoint expected;
  };
  const PixelRect doubled{0, 0, 1280, 960};
  const PixelRect barred{180, 0, 640, 480};
  const PixelRect odd{0, 12, 101, 75};
  const Case cases[] = {
      {0, 0, doubled, {0, 0}},
      {1, 1, doubled, {0, 0}},
      {2, 3, doubled, {1, 1}},
      {1279, 959, doubled, {639, 479}},
      {180, 0, barred, {0, 0}},
      {819, 479, barred, {639, 479}},
      {500, 240, barred, {320, 240}},
      // In the bars and outside the window: clamped to the screen's edge.
      {10, 100, barred, {0, 100}},
      {999, 100, barred, {639, 100}},
      {-50, -7, doubled, {0, 0}},
      {5000, 5000, doubled, {639, 479}},
      {100, 86, odd, {633, 473}},
      {0, 11, odd, {0, 0}},  // one pixel above the picture stays on row 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowToScreen(c.x, c.y, c.picture), c.expected) << c.x << "," << c.y;
  }
  EXPECT_EQ(WindowToScreen(10, 10, PixelRect{}), (PixelPoint{0, 0}));  // minimised
}

RgbImage Filled(int w, int h, std::uint32_t rgb) {
  return RgbImage{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, rgb)};
}

TEST(SdlFrame, EachScreenKeepsItsOwnSize) {
  // The text screen's 400 rows are stretched to the picture later, by the
  // scaling; the frame holds them as they are.
  Frame frame;
  RgbImage text = Filled(640, 400, 0xAAAAAA);
  text.pixels[399 * 640 + 639] = 0x5555FF;
  PlaceScreen(text, frame);
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 400);
  EXPECT_EQ(frame.At(0, 0), 0xAAAAAAu);
  EXPECT_EQ(frame.At(639, 399), 0x5555FFu);

  PlaceScreen(Filled(640, 480, 0x5555FF), frame);
  EXPECT_EQ(frame.height, 480);
  EXPECT_EQ(frame.At(0, 0), 0x5555FFu);
  EXPECT_EQ(frame.At(639, 479), 0x5555FFu);
}

TEST(SdlFrame, AnEmptyOrMalformedImageGivesBlack) {
  Frame frame;
  PlaceScreen(Filled(640, 480, 0xFFFFFF), frame);
  PlaceScreen(RgbImage{}, frame);
  EXPECT_EQ(frame.At(320, 240), 0u);
  PlaceScreen(RgbImage{640, 480, {}}, frame);  // size without pixels
  EXPECT_EQ(frame.At(320, 240), 0u);
  PlaceScreen(Filled(800, 600, 0xFFFFFF), frame);  // larger than any screen
  EXPECT_EQ(frame.width * frame.height, 640 * 480);
  EXPECT_EQ(frame.At(320, 240), 0u);
}

TEST(SdlTextCursor, AnUnderlineOverTheCellsTwoBottomLinesOnTheTextScreen) {
  struct Case {
    TextCursor cursor;
    PixelRect area;
  };
  const Case cases[] = {
      {{1, 1, 7}, {0, 14, 8, 2}},        // lines 14 and 15 of the first cell
      {{14, 1, 7}, {0, 222, 8, 2}},      // below the menu
      {{25, 80, 15}, {632, 398, 8, 2}},  // the last cell, the screen's last two lines
      {{0, 1, 7}, {}},
      {{26, 1, 7}, {}},
      {{1, 81, 7}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextCursorRect(c.cursor), c.area) << c.cursor.row << "," << c.cursor.col;
    Frame frame;
    PlaceScreen(Filled(640, 400, 0x0000AA), frame);
    const std::vector<std::uint32_t> before = frame.pixels;
    DrawTextCursor(frame, c.cursor);
    ASSERT_EQ(frame.height, 400);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const PixelRect& a = c.area;
        const bool inside = x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
        ASSERT_EQ(frame.At(x, y),
                  inside ? PaletteRgb(c.cursor.colour) : before[y * frame.width + x])
            << c.cursor.row << "," << c.cursor.col << " at " << x << "," << y;
      }
    }
  }
}

class SdlPointerTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kGround = 0x0000AA;
  void SetUp() override { PlaceScreen(Filled(640, 480, kGround), frame); }
  int Changed() const {
    int n = 0;
    for (auto p : frame.pixels) n += p != kGround;
    return n;
  }
  Frame frame;
};

TEST_F(SdlPointerTest, ArrowIsWhiteInBlackWithItsTipOnThePosition) {
  DrawPointerArrow(frame, 100, 200);
  EXPECT_EQ(frame.At(100, 200), 0x000000u);  // the tip is outline
  EXPECT_EQ(frame.At(99, 200), kGround);
  EXPECT_EQ(frame.At(100, 199), kGround);
  EXPECT_EQ(frame.At(101, 202), 0xFFFFFFu);  // inside the arrow
  EXPECT_EQ(frame.At(100, 205), 0x000000u);  // left edge
  EXPECT_EQ(frame.At(106, 205), 0x000000u);  // slanted edge
  EXPECT_EQ(frame.At(120, 200), kGround);    // the arrow stays small
  EXPECT_EQ(frame.At(103, 211), kGround);    // the notch lets the screen through
}

TEST_F(SdlPointerTest, ArrowIsClippedAtTheEdges) {
  DrawPointerArrow(frame, 0, 0);
  int whole = Changed();
  SetUp();
  DrawPointerArrow(frame, 639, 479);
  EXPECT_EQ(Changed(), 1);  // only the tip is on screen
  EXPECT_EQ(frame.At(639, 479), 0x000000u);
  SetUp();
  DrawPointerArrow(frame, 635, 470);
  EXPECT_GT(Changed(), 1);
  EXPECT_LT(Changed(), whole);
}

}  // namespace
}  // namespace qvs::test
