#include "hosts/common/screen_image.h"
namespace qvs { std::uint32_t PaletteRgb(int) { return 0; } RgbImage RenderScreen(const Pc&) { return {}; } }
