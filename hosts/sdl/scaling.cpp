/*
 * Does the window's arithmetic: the picture's place and enlargement, the pixels a change touches,
 * and the opening size. ScaleModeFor settles the mode that PlanPicture then takes, and the
 * resulting target is the rectangle OutputRectOf and WholeBlocksOf measure against. Nothing is
 * kept between calls, so a plan holds only for the output size, source size and mode it was made
 * from.
 */
#include "hosts/sdl/scaling.h"

#include <algorithm>

namespace qvs {

namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The smallest whole factor that makes `source` cover `target`, within
// the texture limit.
int Prescale(int target, int source, int max_texture) {
  int factor = std::max(1, CeilDiv(target, source));
  // The division gives 0 when the source alone exceeds the limit; the outer max keeps the factor
  // at 1.
  if (max_texture > 0) factor = std::max(1, std::min(factor, max_texture / source));
  return factor;
}

}  // namespace

ScaleMode ScaleModeFor(ScaleMode chosen, bool asked_for, int output_w, int output_h) {
  if (chosen != ScaleMode::Whole || asked_for || output_h <= 0) return chosen;
  const int whole = std::min(output_w / kScreenWidth, output_h / kScreenHeight);
  if (whole < 1) return chosen;  // the picture is letterboxed whole anyway
  const int unused = output_h - kScreenHeight * whole;
  // 1366x768 fits scale 1 and leaves 288 rows, and 3 * 288 >= 768 gives Fill; 1920x1080 fits scale
  // 2, leaves 120 and stays Whole.
  return 3 * unused >= output_h ? ScaleMode::Fill : ScaleMode::Whole;
}

PixelRect OutputRectOf(const PixelRect& area, int source_w, int source_h, const PixelRect& target,
                       int margin) {
  if (source_w <= 0 || source_h <= 0 || area.w <= 0 || area.h <= 0) return {};
  const long long tw = target.w, th = target.h;
  // Near edges round down and far edges up, so partly covered pixels count: row 1 of 400 on a
  // target 960 high spans 2.4 to 4.8, giving rows 2 to 4 before the margin.
  int x0 = target.x + static_cast<int>(area.x * tw / source_w) - margin;
  int y0 = target.y + static_cast<int>(area.y * th / source_h) - margin;
  int x1 = target.x + static_cast<int>(((area.x + area.w) * tw + source_w - 1) / source_w) + margin;
  int y1 = target.y + static_cast<int>(((area.y + area.h) * th + source_h - 1) / source_h) + margin;
  x0 = std::max(x0, target.x);
  y0 = std::max(y0, target.y);
  x1 = std::min(x1, target.x + target.w);
  y1 = std::min(y1, target.y + target.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

BlockCopy WholeBlocksOf(const PixelRect& damage, const PixelRect& target, int scale_x,
                        int scale_y) {
  if (scale_x < 1 || scale_y < 1 || damage.w <= 0 || damage.h <= 0) return {};
  // Division truncates towards zero, so damage must not start left of or above the target. At
  // scale 3, damage 4 pixels in and 3 wide covers source columns 1 and 2, output 3 to 8.
  const int x0 = (damage.x - target.x) / scale_x, y0 = (damage.y - target.y) / scale_y;
  const int x1 = CeilDiv(damage.x + damage.w - target.x, scale_x);
  const int y1 = CeilDiv(damage.y + damage.h - target.y, scale_y);
  BlockCopy copy;
  copy.source = {x0, y0, x1 - x0, y1 - y0};
  copy.output = {target.x + x0 * scale_x, target.y + y0 * scale_y, (x1 - x0) * scale_x,
                 (y1 - y0) * scale_y};
  return copy;
}

PicturePlan PlanPicture(int output_w, int output_h, int source_w, int source_h, ScaleMode mode,
                        int max_texture) {
  PicturePlan plan;
  if (output_w <= 0 || output_h <= 0 || source_w <= 0 || source_h <= 0) {
    plan.target = {};
    return plan;
  }
  const int whole = std::min(output_w / kScreenWidth, output_h / kScreenHeight);
  if (mode == ScaleMode::Whole && whole >= 1) {
    const int w = kScreenWidth * whole, h = kScreenHeight * whole;
    plan.target = {(output_w - w) / 2, (output_h - h) / 2, w, h};
  } else {
    // Fill, and a window too small for even one whole 640x480.
    plan.target = Letterbox(output_w, output_h);
  }
  // Each axis has its own factor: 640x400 onto 1280x960 takes 2 and 3, and 400 * 3 overshoots 960,
  // so direct is false; 640x480 takes 2 and 2 and is direct.
  plan.prescale_x = Prescale(plan.target.w, source_w, max_texture);
  plan.prescale_y = Prescale(plan.target.h, source_h, max_texture);
  plan.direct =
      source_w * plan.prescale_x == plan.target.w && source_h * plan.prescale_y == plan.target.h;
  return plan;
}

int ToOutputPixel(int coordinate, int window_size, int output_size) {
  if (window_size <= 0 || window_size == output_size) return coordinate;
  // Multiplied in 64 bits before dividing, which avoids overflow and keeps the fraction until the
  // end.
  return static_cast<int>(static_cast<long long>(coordinate) * output_size / window_size);
}

StartGeometry ChooseStartGeometry(int display_w, int display_h, int usable_w, int usable_h,
                                  int frame_w, int frame_h) {
  StartGeometry start;
  // Either side being too small is enough for full screen; scale then keeps its default of 1.
  if (display_w <= kScreenWidth || display_h <= kScreenHeight) {
    start.fullscreen = true;
    return start;
  }
  start.scale = ChooseScale(usable_w - std::max(frame_w, 0), usable_h - std::max(frame_h, 0));
  return start;
}

}  // namespace qvs
