/*
 * Draws shapes pixel by pixel: lines, rectangles, circles and glyphs go through PlotPixel, which
 * clips, reduces the colour to four bits and applies the draw mode. In exclusive-or mode a pixel
 * drawn twice is restored, so a shape must visit each pixel once, and drawing the same shape again
 * erases it.
 */
#include "pc/painter.h"

#include <algorithm>
#include <cstdlib>

namespace qvs {

void Painter::PlotPixel(int x, int y, int colour) {
  if (!Bitmap::Contains(x, y)) return;
  auto c = static_cast<std::uint8_t>(colour & 15);
  if (mode_ == DrawMode::Xor) c = static_cast<std::uint8_t>(target_.Get(x, y) ^ c);
  target_.Set(x, y, c);
}

// Bresenham's line: err tracks the distance from the ideal line and decides whether x, y or both
// step. From (0,0) to (3,1) it starts at 2 and plots (0,0), (1,0), (2,1) and (3,1).
void Painter::PlotLine(int x1, int y1, int x2, int y2, int colour) {
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    PlotPixel(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void Painter::PlotRect(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int x = x1; x <= x2; ++x) {
    PlotPixel(x, y1, colour);
    if (y2 != y1) PlotPixel(x, y2, colour);
  }
  // The corners belong to the rows above, so the columns leave them out.
  for (int y = y1 + 1; y < y2; ++y) {
    PlotPixel(x1, y, colour);
    if (x2 != x1) PlotPixel(x2, y, colour);
  }
}

void Painter::PlotFilledRect(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Clipping first bounds the loops; a rectangle wholly off the screen ends with a low bound above
  // its high one and draws nothing.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, Bitmap::kWidth - 1);
  y2 = std::min(y2, Bitmap::kHeight - 1);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) PlotPixel(x, y, colour);
}

void Painter::PlotCircle(int cx, int cy, int radius, int colour) {
  if (radius < 0) return;
  // Midpoint circle; each of the eight octant points is plotted once even
  // where octants meet, so exclusive-or drawing stays reversible.
  int x = radius, y = 0, err = 1 - radius;
  // For radius 1 the only pass yields eight points, of which four are distinct.
  while (x >= y) {
    const int pts[8][2] = {{cx + x, cy + y}, {cx + y, cy + x}, {cx - y, cy + x}, {cx - x, cy + y},
                           {cx - x, cy - y}, {cx - y, cy - x}, {cx + y, cy - x}, {cx + x, cy - y}};
    for (int i = 0; i < 8; ++i) {
      bool seen = false;
      for (int j = 0; j < i; ++j) seen = seen || (pts[j][0] == pts[i][0] && pts[j][1] == pts[i][1]);
      if (!seen) PlotPixel(pts[i][0], pts[i][1], colour);
    }
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void Painter::PlotGlyph(int x, int y, const Glyph& glyph, int ink, int paper) {
  for (int row = 0; row < kCellHeight; ++row) {
    for (int col = 0; col < kCellWidth; ++col) {
      bool set = (glyph[row] >> (7 - col)) & 1;
      if (mode_ == DrawMode::Xor) {
        if (set) PlotPixel(x + col, y + row, ink);
      } else {
        PlotPixel(x + col, y + row, set ? ink : paper);
      }
    }
  }
}

}  // namespace qvs
