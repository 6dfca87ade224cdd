#pragma once
// What the window must show for a screen of the scripted host: the same
// screen placed and scaled as the window places it (hosts/sdl/scaling.h),
// the sharp scaling's linear step worked out here independently, pixel by
// pixel, so the window tests see a wrong size, place or blend.
#include <cstdint>

#include "hosts/images/screen_image.h"
#include "hosts/sdl/scaling.h"

namespace qvs::test {

struct ExpectedPicture {
  PicturePlan plan;
  RgbImage window;  // the whole window: black around the picture
  // How far a channel may stray from `window`: SDL's linear filter rounds
  // in fixed point; nearest-neighbour alone must be exact.
  int tolerance = 0;
};

ExpectedPicture ExpectPicture(const RgbImage& screen, int window_w, int window_h, ScaleMode mode);

}  // namespace qvs::test
