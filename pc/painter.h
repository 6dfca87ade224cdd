#pragma once
// The graphics screen's pixels and the one object that draws on them. Exclusive-or drawing is a
// mode of the painter, not a second API.
#include <array>
#include <cstdint>

#include "pc/display.h"
#include "pc/font.h"

namespace qvs {

class Bitmap {
 public:
  static constexpr int kWidth = kScreenWidth, kHeight = kScreenHeight;
  std::uint8_t Get(int x, int y) const { return pixels_[y * kWidth + x]; }
  void Set(int x, int y, std::uint8_t c) { pixels_[y * kWidth + x] = c; }
  void Fill(std::uint8_t c) { pixels_.fill(c); }
  static bool Contains(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
  const std::array<std::uint8_t, kWidth * kHeight>& Pixels() const { return pixels_; }
  bool operator==(const Bitmap&) const = default;

 private:
  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
};

enum class DrawMode { Normal, Xor };

class Painter {
 public:
  explicit Painter(Bitmap& target) : target_(target) {}

  void SetDrawMode(DrawMode mode) { mode_ = mode; }
  // Points off the screen are clipped, never written.
  void PlotPixel(int x, int y, int colour);
  void PlotLine(int x1, int y1, int x2, int y2, int colour);  // both ends
  void PlotRect(int x1, int y1, int x2, int y2, int colour);  // outline
  void PlotFilledRect(int x1, int y1, int x2, int y2, int colour);
  void PlotCircle(int cx, int cy, int radius, int colour);
  // A text cell, 8x16 from (x, y): normal mode writes the whole cell, ink
  // on paper; exclusive-or mode combines only the ink pixels.
  void PlotGlyph(int x, int y, const Glyph& glyph, int ink, int paper);

 private:
  Bitmap& target_;
  DrawMode mode_ = DrawMode::Normal;
};

}  // namespace qvs
