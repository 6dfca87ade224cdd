#include "hosts/sdl/window_icon.h"

#include "hosts/images/app_icon.h"

namespace qvs {

void SetWindowIcon(SDL_Window* window) {
  // 64x64: sharp in task bars and switchers; desktops scale it from there.
  RgbImage icon = IconImage(4 * kIconArtSize);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.pixels.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGB888);
  if (!surface) return;  // a window without its icon still works
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace qvs
