// How the window scales the picture, free of SDL: into any window, on
// scaled desktops, and the start size on any desktop.
#include "hosts/sdl/scaling.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

TEST(SdlScaling, WholeScaleCentredAndSharpStepsWhereAPixelIsNoWholeBlock) {
  struct Case {
    const char* what;
    int out_w, out_h, source_h;
    ScaleMode mode;
    PicturePlan plan;
    int max_texture = 0;
  };
  using M = ScaleMode;
  const Case cases[] = {
      {"graphics at 1", 640, 480, 480, M::Whole, {{0, 0, 640, 480}, 1, 1, true}},
      // The text screen fills the same 4:3 picture: 400 rows to 480.
      {"text at 1", 640, 480, 400, M::Whole, {{0, 0, 640, 480}, 1, 2, false}},
      {"graphics at 2 on 1080p", 1920, 1080, 480, M::Whole, {{320, 60, 1280, 960}, 2, 2, true}},
      {"text at 2 on 1080p", 1920, 1080, 400, M::Whole, {{320, 60, 1280, 960}, 2, 3, false}},
      // Fill: 2.25 times, from three times enlarged.
      {"graphics filling 1080p", 1920, 1080, 480, M::Fill, {{240, 0, 1440, 1080}, 3, 3, false}},
      {"text filling 1080p", 1920, 1080, 400, M::Fill, {{240, 0, 1440, 1080}, 3, 3, false}},
      {"fill where whole fits exactly", 1280, 960, 480, M::Fill, {{0, 0, 1280, 960}, 2, 2, true}},
      // At 5 times the text screen's rows are whole too.
      {"text at 5", 3200, 2400, 400, M::Whole, {{0, 0, 3200, 2400}, 5, 6, true}},
      // Smaller than one whole picture: fitted, reduced linearly.
      {"too small for whole", 600, 400, 480, M::Whole, {{33, 0, 533, 400}, 1, 1, false}},
      // A renderer's texture limit caps the enlargement.
      {"texture limit", 3840, 2160, 480, M::Fill, {{480, 0, 2880, 2160}, 3, 4, false}, 2048},
      {"minimised", 0, 0, 480, M::Whole, {{0, 0, 0, 0}, 1, 1, true}},
  };
  for (const Case& c : cases) {
    PicturePlan plan = PlanPicture(c.out_w, c.out_h, 640, c.source_h, c.mode, c.max_texture);
    EXPECT_EQ(plan.target, c.plan.target) << c.what;
    EXPECT_EQ(plan.prescale_x, c.plan.prescale_x) << c.what;
    EXPECT_EQ(plan.prescale_y, c.plan.prescale_y) << c.what;
    EXPECT_EQ(plan.direct, c.plan.direct) << c.what;
    // The enlarged screen always covers the picture, within the limit.
    if (plan.target.w > 0 && c.max_texture == 0) {
      EXPECT_GE(640 * plan.prescale_x, plan.target.w) << c.what;
      EXPECT_GE(c.source_h * plan.prescale_y, plan.target.h) << c.what;
    }
  }
}

TEST(SdlScaling, WindowPointsBecomeRealPixelsOnScaledDesktops) {
  EXPECT_EQ(ToOutputPixel(100, 640, 1280), 200);  // 2x desktop
  EXPECT_EQ(ToOutputPixel(639, 640, 1280), 1278);
  EXPECT_EQ(ToOutputPixel(100, 640, 640), 100);
  EXPECT_EQ(ToOutputPixel(5, 0, 100), 5);  // no size known yet
}

TEST(SdlStartGeometry, WholeScalesThatFitTheUsableAreaWithTheFrame) {
  struct Case {
    const char* what;
    int dw, dh, uw, uh, fw, fh;
    StartGeometry start;
  };
  const Case cases[] = {
      {"a 640x480 desktop", 640, 480, 640, 480, 0, 0, {true, 1}},
      {"a smaller one", 600, 400, 600, 400, 0, 0, {true, 1}},
      {"800x600", 800, 600, 800, 600, 0, 0, {false, 1}},
      {"1024x768 with a panel", 1024, 768, 1024, 740, 2, 26, {false, 1}},
      {"1366x768", 1366, 768, 1366, 736, 2, 26, {false, 1}},
      {"1080p with a panel", 1920, 1080, 1920, 1040, 2, 26, {false, 2}},
      {"the frame tips it", 1300, 980, 1300, 980, 2, 26, {false, 1}},
      {"no frame, no panel", 1300, 980, 1300, 980, 0, 0, {false, 2}},
      {"1440p", 2560, 1440, 2560, 1400, 2, 26, {false, 2}},
      {"4K", 3840, 2160, 3840, 2120, 2, 26, {false, 4}},
  };
  for (const Case& c : cases) {
    StartGeometry start = ChooseStartGeometry(c.dw, c.dh, c.uw, c.uh, c.fw, c.fh);
    EXPECT_EQ(start.fullscreen, c.start.fullscreen) << c.what;
    EXPECT_EQ(start.scale, c.start.scale) << c.what;
  }
}

// Full screen or a window of any size (maximised, resized) alike.
TEST(SdlPictureScale, FillsWhereAWholeScaleLeavesAThirdOfTheHeightBlackOrMore) {
  struct Case {
    ScaleMode chosen;
    int w, h;
    ScaleMode drawn;
  };
  const Case cases[] = {
      {ScaleMode::Whole, 1366, 768, ScaleMode::Fill},    // 480 of 768
      {ScaleMode::Whole, 1280, 720, ScaleMode::Fill},    // 480 of 720
      {ScaleMode::Whole, 1920, 1080, ScaleMode::Whole},  // 960 of 1080
      {ScaleMode::Whole, 1024, 768, ScaleMode::Fill},    // 480 of 768
      {ScaleMode::Whole, 640, 480, ScaleMode::Whole},
      {ScaleMode::Whole, 1280, 960, ScaleMode::Whole},   // a window at its start size
      {ScaleMode::Whole, 1000, 700, ScaleMode::Whole},   // 480 of 700
      {ScaleMode::Whole, 1280, 1024, ScaleMode::Whole},  // 960 of 1024
      {ScaleMode::Whole, 720, 719, ScaleMode::Whole},    // just under a third
      {ScaleMode::Whole, 1600, 1200, ScaleMode::Whole},  // 960 of 1200
      {ScaleMode::Fill, 1920, 1080, ScaleMode::Fill},
      {ScaleMode::Whole, 600, 400, ScaleMode::Whole},  // smaller than the picture
      {ScaleMode::Whole, 0, 0, ScaleMode::Whole},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaleModeFor(c.chosen, false, c.w, c.h), c.drawn) << c.w << "x" << c.h;
  // Asked for in so many words, a whole scale stays.
  EXPECT_EQ(ScaleModeFor(ScaleMode::Whole, true, 1366, 768), ScaleMode::Whole);
}

// A blink redraws only the cursor's cells: where they land in the window,
// and the whole blocks that show them.
TEST(SdlPartialRedraw, TheCellsOutputPixelsWidenedAndKeptInsideThePicture) {
  const PixelRect target{0, 0, 1280, 960};
  struct Case {
    PixelRect area;
    int margin;
    PixelRect output;
  };
  const Case cases[] = {
      {{0, 222, 8, 2}, 3, {0, 529, 19, 12}},  // 400 rows onto 960: 532.8 to 537.6
      {{8, 14, 8, 2}, 0, {16, 33, 16, 6}},
      {{632, 398, 8, 2}, 3, {1261, 952, 19, 8}},  // the corner: cut at the picture's edge
      {{0, 0, 0, 0}, 3, {}},                      // nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(OutputRectOf(c.area, 640, 400, target, c.margin), c.output)
        << c.area.x << "," << c.area.y;
  // A picture centred in a wider window.
  EXPECT_EQ(OutputRectOf({0, 0, 640, 480}, 640, 480, {320, 60, 1280, 960}, 2),
            (PixelRect{320, 60, 1280, 960}));
}

TEST(SdlPartialRedraw, WholeBlocksCoverTheDamageAndNameTheSourceTheyShow) {
  struct Case {
    PixelRect damage, target;
    int sx, sy;
    BlockCopy copy;
  };
  const Case cases[] = {
      {{0, 529, 19, 12}, {0, 0, 1280, 960}, 2, 1, {{0, 529, 10, 12}, {0, 529, 20, 12}}},
      {{5, 7, 3, 3}, {0, 0, 1280, 960}, 2, 2, {{2, 3, 2, 2}, {4, 6, 4, 4}}},
      {{325, 60, 4, 4}, {320, 60, 1280, 960}, 2, 2, {{2, 0, 3, 2}, {324, 60, 6, 4}}},
      {{0, 0, 0, 0}, {0, 0, 640, 480}, 1, 1, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WholeBlocksOf(c.damage, c.target, c.sx, c.sy), c.copy)
        << c.damage.x << "," << c.damage.y;
}

}  // namespace
}  // namespace qvs::test
