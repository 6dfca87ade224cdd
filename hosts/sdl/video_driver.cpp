/*
 * Judges by its name whether SDL's running video driver can be seen, and on Linux narrows the
 * choice of drivers beforehand.
 */
#include "hosts/sdl/video_driver.h"

#include <string>

#include <SDL.h>

namespace qvs {

bool VideoDriverShows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // No name means no video driver has been started.
  if (!driver) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && name == asked;
}

void SkipWaylandWithoutASession() {
#ifdef __linux__
  if (!SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
#endif
}

}  // namespace qvs
