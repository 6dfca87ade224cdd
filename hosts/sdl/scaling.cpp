#include "hosts/sdl/scaling.h"

#include <algorithm>

namespace qvs {

namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The smallest whole factor that makes `source` cover `target`, within
// the texture limit.
int Prescale(int target, int source, int max_texture) {
  int factor = std::max(1, CeilDiv(target, source));
  if (max_texture > 0) factor = std::max(1, std::min(factor, max_texture / source));
  return factor;
}

}  // namespace

ScaleMode ScaleModeFor(ScaleMode chosen, bool asked_for, bool fullscreen, int output_w,
                       int output_h) {
  if (chosen != ScaleMode::Whole || asked_for || !fullscreen || output_h <= 0) return chosen;
  const int whole = std::min(output_w / kScreenWidth, output_h / kScreenHeight);
  if (whole < 1) return chosen;  // the picture is letterboxed whole anyway
  const int unused = output_h - kScreenHeight * whole;
  return 3 * unused >= output_h ? ScaleMode::Fill : ScaleMode::Whole;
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
  plan.prescale_x = Prescale(plan.target.w, source_w, max_texture);
  plan.prescale_y = Prescale(plan.target.h, source_h, max_texture);
  plan.direct = source_w * plan.prescale_x == plan.target.w &&
                source_h * plan.prescale_y == plan.target.h;
  return plan;
}

int ToOutputPixel(int coordinate, int window_size, int output_size) {
  if (window_size <= 0 || window_size == output_size) return coordinate;
  return static_cast<int>(static_cast<long long>(coordinate) * output_size / window_size);
}

StartGeometry ChooseStartGeometry(int display_w, int display_h, int usable_w, int usable_h,
                                  int frame_w, int frame_h) {
  StartGeometry start;
  if (display_w <= kScreenWidth || display_h <= kScreenHeight) {
    start.fullscreen = true;
    return start;
  }
  start.scale = ChooseScale(usable_w - std::max(frame_w, 0), usable_h - std::max(frame_h, 0));
  return start;
}

}  // namespace qvs
