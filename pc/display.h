#pragma once
// The display adapter's fixed geometry and colours: the one place the
// program, its hosts and its tests take them from.
#include <array>
#include <cstdint>

namespace qvs {

// The 640x480 16-colour graphics screen.
inline constexpr int kScreenWidth = 640, kScreenHeight = 480;
inline constexpr int kColourCount = 16;

// Text cells, on both screens.
inline constexpr int kCellWidth = 8, kCellHeight = 16;
inline constexpr int kTextRows = 25, kTextCols = 80;          // the text screen
inline constexpr int kGraphicsRows = 30, kGraphicsCols = 80;  // text on the graphics screen
// The text screen drawn as a picture.
inline constexpr int kTextScreenWidth = kTextCols * kCellWidth;
inline constexpr int kTextScreenHeight = kTextRows * kCellHeight;

// The standard VGA palette as 0xRRGGBB; the program never changes it.
inline constexpr std::array<std::uint32_t, kColourCount> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A pixel of the graphics screen, x from the left and y from the top.
struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// What the machine's display adapter offers. Hosts choose it; the program
// only finds out when it asks for the graphics mode.
struct DisplayAdapter {
  bool has_vga = true;  // false: no 640x480 16-colour mode
};

}  // namespace qvs
