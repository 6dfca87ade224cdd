/*
 * Turns the screen of a Pc into 0xRRGGBB pixels. RenderScreenInto goes by pc.mode: graphics pixels
 * are looked up in the palette one by one, and text is drawn by DrawCell, which RenderTextCell
 * also uses to redraw one cell of a finished picture.
 */
#include "hosts/images/screen_image.h"

#include <array>

#include "pc/display.h"
#include "pc/font.h"

namespace qvs {
namespace {

constexpr const auto& kPalette = kVgaPalette;

void RenderGraphics(const Bitmap& bitmap, RgbImage& image) {
  image.width = Bitmap::kWidth;
  image.height = Bitmap::kHeight;
  image.pixels.resize(Bitmap::kWidth * Bitmap::kHeight);
  const auto& source = bitmap.Pixels();
  for (std::size_t i = 0; i < source.size(); ++i) image.pixels[i] = kPalette[source[i] & 15];
}

constexpr int kTextWidth = kTextScreenWidth;
constexpr int kTextHeight = kTextScreenHeight;

// Checks nothing: row and col count from 1 and must lie on the text screen, and pixels must hold a
// full text picture.
void DrawCell(std::uint32_t* pixels, int row, int col, const TextCell& cell) {
  // Colour 0x1E gives ink 14 on paper 1.
  const std::uint32_t ink = kPalette[cell.colour & 15];
  const std::uint32_t paper = kPalette[(cell.colour >> 4) & 7];
  const Glyph& glyph = Cp437Font()[cell.code];
  // Row 2, column 3 starts one cell height down and two cell widths in.
  std::uint32_t* out = pixels + (row - 1) * kCellHeight * kTextWidth + (col - 1) * kCellWidth;
  for (int y = 0; y < kCellHeight; ++y, out += kTextWidth) {
    const unsigned bits = glyph[y];
    // The top bit is the leftmost pixel: 0xC0 inks x 0 and 1.
    for (int x = 0; x < kCellWidth; ++x) out[x] = (bits & (0x80u >> x)) ? ink : paper;
  }
}

void RenderText(const TextScreen& text, RgbImage& image) {
  image.width = kTextWidth;
  image.height = kTextHeight;
  image.pixels.resize(static_cast<std::size_t>(kTextWidth) * kTextHeight);
  for (int row = 1; row <= TextScreen::kRows; ++row)
    for (int col = 1; col <= TextScreen::kCols; ++col)
      DrawCell(image.pixels.data(), row, col, text.Cell(row, col));
}

}  // namespace

void RenderTextCell(RgbImage& image, int row, int col, const TextCell& cell) {
  if (image.width != kTextWidth || image.height != kTextHeight ||
      image.pixels.size() != static_cast<std::size_t>(kTextWidth) * kTextHeight)
    return;  // not a text-mode picture
  if (row < 1 || row > TextScreen::kRows || col < 1 || col > TextScreen::kCols) return;
  DrawCell(image.pixels.data(), row, col, cell);
}

std::uint32_t PaletteRgb(int colour) { return kPalette[colour & 15]; }

RgbImage RenderScreen(const Pc& pc) {
  RgbImage image;
  RenderScreenInto(pc, image);
  return image;
}

void RenderScreenInto(const Pc& pc, RgbImage& image) {
  if (pc.mode == ScreenMode::Graphics) {
    RenderGraphics(pc.graphics, image);
  } else {
    RenderText(pc.text, image);
  }
}

}  // namespace qvs
