// The interactive hosts' picture: each screen placed in the frame, and
// the pointer's arrow drawn over it.
#include "hosts/common/frame.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

RgbImage Filled(int w, int h, std::uint32_t rgb) {
  return RgbImage{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, rgb)};
}

TEST(Frame, EachScreenKeepsItsOwnSize) {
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

TEST(Frame, AnEmptyOrMalformedImageGivesBlack) {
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

class PointerArrowTest : public ::testing::Test {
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

TEST_F(PointerArrowTest, ArrowIsWhiteInBlackWithItsTipOnThePosition) {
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

TEST_F(PointerArrowTest, ArrowIsClippedAtTheEdges) {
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
