#pragma once
// The 640x480 picture the window shows: the screen, centred (the 640x400
// text screen gets black bars above and below), with the pointer on top.
#include <cstdint>
#include <vector>

#include "hosts/common/screen_image.h"
#include "hosts/sdl/window_geometry.h"

namespace qvs {

struct Frame {
  std::vector<std::uint32_t> pixels =
      std::vector<std::uint32_t>(kScreenWidth * kScreenHeight, 0);  // 0xRRGGBB
  std::uint32_t At(int x, int y) const { return pixels[y * kScreenWidth + x]; }
};

// Black where the image does not reach; an empty image gives a black frame.
void PlaceScreen(const RgbImage& image, Frame& frame);

// The pixels of `area` (inside the frame) copied from another frame.
void CopyArea(const Frame& from, Frame& to, const PixelRect& area);

// The DOS arrow pointer, white with a black outline, its tip on (x, y).
// Clipped at the frame's edges.
void DrawPointerArrow(Frame& frame, int x, int y);

}  // namespace qvs
