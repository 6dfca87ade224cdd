#pragma once
// The screen the window shows, at its own size (640x480 graphics, 640x400
// text), with the pointer on top; scaling.h makes it the picture.
#include <cstdint>
#include <vector>

#include "hosts/common/window_geometry.h"
#include "hosts/images/screen_image.h"

namespace qvs {

struct Frame {
  int width = kScreenWidth, height = kScreenHeight;
  std::vector<std::uint32_t> pixels =
      std::vector<std::uint32_t>(kScreenWidth * kScreenHeight, 0);  // 0xRRGGBB
  std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
};

// The image as the frame, at the image's size; an empty image, or one
// larger than 640x480, gives a black 640x480 frame. The image's pixels
// become the frame's: moved in, no copy held beside them.
void PlaceScreen(RgbImage image, Frame& frame);

// The pixels of `area` (inside both frames) copied from another frame of
// the same size.
void CopyArea(const Frame& from, Frame& to, const PixelRect& area);

// The DOS arrow pointer, white with a black outline, its tip on (x, y) of
// the frame. Clipped at the frame's edges.
inline constexpr int kPointerArrowHeight = 16;  // its rows, from the tip down
inline constexpr int kPointerArrowWidth = 11;   // its widest row, from the tip right
void DrawPointerArrow(Frame& frame, int x, int y);

}  // namespace qvs
