#include "hosts/common/window_geometry.h"

#include <algorithm>

namespace qvs {

namespace {

// Rounds towards minus infinity, so positions left of or above the
// picture never round onto its first pixel from the wrong side.
long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int ChooseScale(int usable_width, int usable_height) {
  for (int scale = kMaxScale; scale > 1; --scale) {
    if (kScreenWidth * scale <= usable_width && kScreenHeight * scale <= usable_height) {
      return scale;
    }
  }
  return 1;
}

PixelRect Letterbox(int area_width, int area_height) {
  area_width = std::max(area_width, 0);
  area_height = std::max(area_height, 0);
  PixelRect rect;
  // Compare 4:3 without rounding: width/height against 4/3.
  if (static_cast<long long>(area_width) * 3 <= static_cast<long long>(area_height) * 4) {
    rect.w = area_width;
    rect.h = static_cast<int>(static_cast<long long>(area_width) * 3 / 4);
  } else {
    rect.h = area_height;
    rect.w = static_cast<int>(static_cast<long long>(area_height) * 4 / 3);
  }
  rect.x = (area_width - rect.w) / 2;
  rect.y = (area_height - rect.h) / 2;
  return rect;
}

PixelPoint WindowToScreen(int x, int y, const PixelRect& picture) {
  if (picture.w <= 0 || picture.h <= 0) return {};
  long long sx = FloorDiv(static_cast<long long>(x - picture.x) * kScreenWidth, picture.w);
  long long sy = FloorDiv(static_cast<long long>(y - picture.y) * kScreenHeight, picture.h);
  return {static_cast<int>(std::clamp(sx, 0LL, kScreenWidth - 1LL)),
          static_cast<int>(std::clamp(sy, 0LL, kScreenHeight - 1LL))};
}

}  // namespace qvs
