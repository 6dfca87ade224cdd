/*
 * Renders the screen as 0xRRGGBB pixels: graphics pixels go one for one through the palette, text
 * is built from font glyphs. RenderScreen makes a whole picture for the current mode, while
 * RenderTextCell redraws one cell of an existing text picture. Both draw text through DrawCell,
 * which checks no bounds itself.
 */
#include "hosts/common/screen_image.h"

#include <array>

#include "screen/font.h"

namespace qvs {
namespace {

constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr int kCellWidth = 8, kCellHeight = 16;

RgbImage RenderGraphics(const Bitmap& bitmap) {
  RgbImage image{Bitmap::kWidth, Bitmap::kHeight, {}};
  image.pixels.resize(Bitmap::kWidth * Bitmap::kHeight);
  const auto& source = bitmap.Pixels();
  for (std::size_t i = 0; i < source.size(); ++i) image.pixels[i] = kPalette[source[i] & 15];
  return image;
}

constexpr int kTextWidth = TextScreen::kCols * kCellWidth;
constexpr int kTextHeight = TextScreen::kRows * kCellHeight;

void DrawCell(std::uint32_t* pixels, int row, int col, const TextCell& cell) {
  const std::uint32_t ink = kPalette[cell.colour & 15];
  // The low four bits are the ink, the next three the paper, and the top bit is ignored. Colour
  // 0x1E gives ink 14 and paper 1, and 0x9E gives the same.
  const std::uint32_t paper = kPalette[(cell.colour >> 4) & 7];
  const Glyph& glyph = Cp437Font()[cell.code];
  // Rows and columns count from 1, so row 2, column 3 starts 16 lines down and 16 pixels across.
  std::uint32_t* out = pixels + (row - 1) * kCellHeight * kTextWidth + (col - 1) * kCellWidth;
  for (int y = 0; y < kCellHeight; ++y, out += kTextWidth) {
    const unsigned bits = glyph[y];
    // The highest bit is the leftmost pixel.
    for (int x = 0; x < kCellWidth; ++x) out[x] = (bits & (0x80u >> x)) ? ink : paper;
  }
}

RgbImage RenderText(const TextScreen& text) {
  RgbImage image{kTextWidth, kTextHeight, {}};
  image.pixels.resize(static_cast<std::size_t>(kTextWidth) * kTextHeight);
  for (int row = 1; row <= TextScreen::kRows; ++row)
    for (int col = 1; col <= TextScreen::kCols; ++col)
      DrawCell(image.pixels.data(), row, col, text.Cell(row, col));
  return image;
}

}  // namespace

void RenderTextCell(RgbImage& image, int row, int col, const TextCell& cell) {
  // DrawCell works out offsets from the text picture's width, so in an image of another size it
  // would write to the wrong place or past the end.
  if (image.width != kTextWidth || image.height != kTextHeight ||
      image.pixels.size() != static_cast<std::size_t>(kTextWidth) * kTextHeight)
    return;  // not a text-mode picture
  if (row < 1 || row > TextScreen::kRows || col < 1 || col > TextScreen::kCols) return;
  DrawCell(image.pixels.data(), row, col, cell);
}

std::uint32_t PaletteRgb(int colour) { return kPalette[colour & 15]; }

RgbImage RenderScreen(const Pc& pc) {
  return pc.mode == ScreenMode::Graphics ? RenderGraphics(pc.graphics) : RenderText(pc.text);
}

}  // namespace qvs
