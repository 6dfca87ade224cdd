/*
 * Draws one 16 by 16 piece of letter art in two forms, an RGB image and an SVG text. Both go
 * through the art by row y and column x and pass the letters through ColourOf and PaletteRgb, so a
 * changed letter or colour shows in both alike.
 */
#include "hosts/images/app_icon.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace qvs {

namespace {

// Each letter a VGA colour: R red (4) frame, K black space, Y yellow (14)
// star drawn as the map draws one, G light green (10) selection circle,
// W white (15), C light cyan (11) and B light blue (9) far stars.
constexpr std::array<std::string_view, kIconArtSize> kArt = {
    "RRRRRRRRRRRRRRRR", "RKKKKKKKKKKKKKKR", "RKKKKKKKKKKKKCKR", "RKWKKKGGGGGKKKKR",
    "RKKKKGKKKKKGKKKR", "RKKKGKKKYKKKGKKR", "RKKGKKKYKYKKKGKR", "RKKGKKYKKKYKKGKR",
    "RKKGKYKKYKKYKGKR", "RKKGKKYKKKYKKGKR", "RKKGKKKYKYKKKGKR", "RKKKGKKKYKKKGKKR",
    "RKKKKGKKKKKGKKKR", "RKKBKKGGGGGKKWKR", "RKKKKKKKKKKKKKKR", "RRRRRRRRRRRRRRRR",
};

// K falls to the default, so black is 0; IconSvg relies on that when it skips squares.
int ColourOf(char letter) {
  switch (letter) {
    case 'R':
      return 4;
    case 'Y':
      return 14;
    case 'G':
      return 10;
    case 'W':
      return 15;
    case 'C':
      return 11;
    case 'B':
      return 9;
    default:
      return 0;
  }
}

}  // namespace

RgbImage IconImage(int size) {
  if (size <= 0 || size % kIconArtSize != 0) return {};
  // At size 48 the scale is 3: x 0 to 2 read column 0 and x 47 reads column 15, so the index stays
  // inside the art.
  const int scale = size / kIconArtSize;
  RgbImage image{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.pixels[static_cast<std::size_t>(y) * size + x] = PaletteRgb(
          ColourOf(kArt[static_cast<std::size_t>(y / scale)][static_cast<std::size_t>(x / scale)]));
  return image;
}

std::string IconSvg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 16 16\""
      " shape-rendering=\"crispEdges\">\n"
      "  <rect width=\"16\" height=\"16\" fill=\"#000000\"/>\n";
  for (int y = 0; y < kIconArtSize; ++y) {
    for (int x = 0; x < kIconArtSize; ++x) {
      const int colour = ColourOf(kArt[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
      // The black rectangle written first already covers these squares.
      if (colour == 0) continue;
      char square[96];
      // The longest line, with two-digit x and y, takes 60 characters; %06X keeps a colour's
      // leading zeros.
      std::snprintf(square, sizeof square,
                    "  <rect x=\"%d\" y=\"%d\" width=\"1\" height=\"1\" fill=\"#%06X\"/>\n", x, y,
                    PaletteRgb(colour));
      svg += square;
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace qvs
