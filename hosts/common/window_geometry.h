#pragma once
// Where the 640x480 picture sits in a window of any size, and how window
// positions map back onto it. Free of SDL so it can be tested alone.

#include "pc/display.h"

namespace qvs {

inline constexpr int kMaxScale = 4;

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// The largest whole scale from 1 to kMaxScale at which the 640x480 picture
// fits the usable area; 1 when even that does not fit.
int ChooseScale(int usable_width, int usable_height);

// The largest 4:3 rectangle centred in the area, with black bars on the
// two sides that are left over.
PixelRect Letterbox(int area_width, int area_height);

// A window position on the letterboxed picture, as a pixel of the 640x480
// screen, clamped to it.
PixelPoint WindowToScreen(int x, int y, const PixelRect& picture);

}  // namespace qvs
