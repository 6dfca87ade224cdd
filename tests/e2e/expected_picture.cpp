/*
 * Computes each window pixel from the plan PlanPicture returns: the window starts black and only
 * the plan's target rectangle is filled. A direct plan takes the nearest screen pixel. Otherwise
 * four neighbours in a virtually enlarged screen are blended, channel by channel.
 */
#include "expected_picture.h"

#include <algorithm>
#include <cmath>

namespace qvs::test {

namespace {

std::uint32_t Channel(std::uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

}  // namespace

ExpectedPicture ExpectPicture(const RgbImage& screen, int window_w, int window_h, ScaleMode mode) {
  ExpectedPicture expected;
  expected.plan = PlanPicture(window_w, window_h, screen.width, screen.height, mode);
  expected.tolerance = expected.plan.direct ? 0 : 8;
  expected.window =
      RgbImage{window_w, window_h,
               std::vector<std::uint32_t>(static_cast<std::size_t>(window_w) * window_h, 0)};
  const PixelRect& t = expected.plan.target;
  if (t.w <= 0 || t.h <= 0) return expected;
  // The enlarged screen: each screen pixel a block of kx by ky.
  const int kx = expected.plan.prescale_x, ky = expected.plan.prescale_y;
  const int big_w = screen.width * kx, big_h = screen.height * ky;
  // The enlarged screen is never stored; division maps back to the source, so with kx = 2 columns
  // 0 and 1 both read screen column 0.
  auto big = [&](int x, int y) { return screen.At(x / kx, y / ky); };
  for (int y = 0; y < t.h; ++y) {
    // Pixel centres onto pixel centres, as linear filtering samples.
    const double v = std::clamp((y + 0.5) * big_h / t.h - 0.5, 0.0, big_h - 1.0);
    // With big_h = 960 and t.h = 720, y = 0 gives v = 0.167: row 0 weighs 5/6 and row 1 weighs
    // 1/6.
    const int y0 = static_cast<int>(std::floor(v));
    // The last row has none below it and blends with itself.
    const int y1 = std::min(y0 + 1, big_h - 1);
    const double fy = v - y0;
    for (int x = 0; x < t.w; ++x) {
      std::uint32_t rgb = 0;
      if (expected.plan.direct) {
        // Rounds down: from 640 to 1280 wide, x = 1279 reads column 639.
        rgb = screen.At(x * screen.width / t.w, y * screen.height / t.h);
      } else {
        const double u = std::clamp((x + 0.5) * big_w / t.w - 0.5, 0.0, big_w - 1.0);
        const int x0 = static_cast<int>(std::floor(u));
        const int x1 = std::min(x0 + 1, big_w - 1);
        const double fx = u - x0;
        for (int shift : {16, 8, 0}) {
          const double top =
              Channel(big(x0, y0), shift) * (1 - fx) + Channel(big(x1, y0), shift) * fx;
          const double bottom =
              Channel(big(x0, y1), shift) * (1 - fx) + Channel(big(x1, y1), shift) * fx;
          const auto value = static_cast<std::uint32_t>(std::lround(top * (1 - fy) + bottom * fy));
          rgb |= std::min<std::uint32_t>(value, 255) << shift;
        }
      }
      expected.window.pixels[static_cast<std::size_t>(t.y + y) * window_w + t.x + x] = rgb;
    }
  }
  return expected;
}

}  // namespace qvs::test
