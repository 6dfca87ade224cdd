#pragma once
// How the screen becomes the window's picture, kept crisp at every size.
// Both screens fill the same 4:3 picture, as on a VGA monitor: the
// 640x480 graphics screen and the 640x400 text screen, whose pixels were
// taller. Whole scale (the default) draws the picture at the largest whole
// multiple of 640x480 that fits, centred with black around it. Fill draws
// it as large as the window allows. Where a pixel does not cover a whole
// number of window pixels ("sharp" scaling), the screen is first enlarged
// by the next whole factor with nearest-neighbour, then reduced to the
// picture by linear filtering: every screen pixel stays one even block,
// blended with its neighbours along one window pixel at most.
// Free of SDL so it can be tested alone.
#include "hosts/common/window_geometry.h"

namespace qvs {

enum class ScaleMode { Whole, Fill };

struct PicturePlan {
  PixelRect target;  // the picture in the window's pixels
  // The whole factors of the nearest-neighbour step.
  int prescale_x = 1, prescale_y = 1;
  // Nearest-neighbour alone gives the picture: no linear step.
  bool direct = true;
};

// The plan for a source screen of source_w x source_h in a window of
// output_w x output_h real pixels. max_texture (0: no limit) caps the
// enlarged screen's sides; a smaller factor then stands in.
PicturePlan PlanPicture(int output_w, int output_h, int source_w, int source_h, ScaleMode mode,
                        int max_texture = 0);

// The mode the picture is drawn in on an output of output_w x output_h,
// full screen or a window of any size (maximised, or resized by hand): a
// whole scale that would leave a third of the height black or more
// (640x480 on a 1366x768 or 1280x720 laptop) gives way to Fill, unless
// the user asked for it in so many words (--scale, or F12 in this run).
ScaleMode ScaleModeFor(ScaleMode chosen, bool asked_for, int output_w, int output_h);

// The output pixels that show `area` of a source_w x source_h screen drawn
// into `target`, widened by `margin` on each side (the linear step blends
// a pixel into its neighbours) and kept within the target: what a redraw
// of that area must send to the window.
PixelRect OutputRectOf(const PixelRect& area, int source_w, int source_h, const PixelRect& target,
                       int margin);

// A part of a picture drawn at whole factors scale_x x scale_y into
// `target`: `damage` widened to whole blocks, and the source rectangle
// those blocks show. Copying just that gives the very pixels a copy of
// the whole picture gives there.
struct BlockCopy {
  PixelRect source, output;
  bool operator==(const BlockCopy&) const = default;
};
BlockCopy WholeBlocksOf(const PixelRect& damage, const PixelRect& target, int scale_x, int scale_y);

// A window coordinate (in the desktop's units) as a real pixel of the
// output, which a HiDPI desktop makes larger than the window.
int ToOutputPixel(int coordinate, int window_size, int output_size);

struct StartGeometry {
  bool fullscreen = false;
  int scale = 1;  // of 640x480, in the desktop's units
};

// How the window opens on a display of display_w x display_h whose area
// left free by panels is usable_w x usable_h, for a window frame of
// frame_w x frame_h (the decorations a window manager adds, 0 without
// one): the largest whole scale whose framed window fits the usable area,
// and full screen on a desktop no larger than the picture.
StartGeometry ChooseStartGeometry(int display_w, int display_h, int usable_w, int usable_h,
                                  int frame_w, int frame_h);

}  // namespace qvs
