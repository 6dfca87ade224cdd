// The window's geometry: scale choice, letterbox, mouse mapping.
#include "hosts/common/window_geometry.h"

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

TEST(WindowScale, LargestWholeScaleThatFitsTheUsableArea) {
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

TEST(WindowLetterbox, KeepsFourToThreeCentredWithBars) {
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

TEST(WindowMouse, WindowPositionsMapOntoTheScreenAtAnySize) {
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

}  // namespace
}  // namespace qvs::test
