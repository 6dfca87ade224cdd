#pragma once
// The editor's own icon: a star on the galaxy map, selected, in the VGA
// palette and the map's red frame. One piece of pixel art for the window
// (embedded in the program) and for the icons installed for the desktop.
#include <string>

#include "hosts/images/screen_image.h"

namespace qvs {

inline constexpr int kIconArtSize = 16;

// The art enlarged by whole pixels to size x size; size must be a positive
// multiple of kIconArtSize (anything else gives an empty image).
RgbImage IconImage(int size);

// The same art as an SVG of squares, sharp at any size.
std::string IconSvg();

}  // namespace qvs
