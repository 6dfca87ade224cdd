/*
 * Switches a window to full screen and back in one of two ways, chosen once when the Fullscreen is
 * built and kept in managed_. With a window manager, SDL makes the change and On reads SDL's
 * window flags. Without one, Set moves and resizes the window itself and On reads laid_over_.
 */
#include "hosts/sdl/fullscreen.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
#include <dlfcn.h>

#include <X11/Xlib.h>
#define QVS_CHECK_X11_WINDOW_MANAGER 1
#endif

namespace qvs {

bool WindowManagerRuns(SDL_Window* window) {
#ifdef QVS_CHECK_X11_WINDOW_MANAGER
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the caller's SDL version filled in beforehand and fails without it.
  SDL_VERSION(&info.version);
  // A failed query or a window that is not on X11 counts as managed, as do a missing library or
  // function below. Only the property query itself can give false.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // The same libX11 that SDL loaded, by its soname; a window manager
  // announces itself with _NET_SUPPORTING_WM_CHECK on the root window.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
  if (!xlib) return true;
  auto intern = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(xlib, "XInternAtom"));
  auto root_of = reinterpret_cast<Window (*)(Display*)>(dlsym(xlib, "XDefaultRootWindow"));
  auto get = reinterpret_cast<int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                      unsigned long*, unsigned long*, unsigned char**)>(
      dlsym(xlib, "XGetWindowProperty"));
  auto release = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XFree"));
  if (!intern || !root_of || !get || !release) return true;
  Display* display = info.info.x11.display;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // With False, intern creates the atom if it does not exist yet, so the query is valid even where
  // no window manager ever ran; the property is then simply absent and count stays 0.
  const bool found =
      get(display, root_of(display), intern(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
          False, AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && count == 1;
  // Xlib allocates the returned data, and the caller has to free it with XFree.
  if (data) release(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

Fullscreen::Fullscreen(SDL_Window* window) : window_(window), managed_(WindowManagerRuns(window)) {}

bool Fullscreen::On() const {
  return managed_ ? (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0 : laid_over_;
}

void Fullscreen::Set(bool on) {
  // Also guards windowed_: a second Set(true) without a window manager would store the display's
  // own rectangle there and lose the place to return to.
  if (on == On()) return;
  if (managed_) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  if (on) {
    SDL_Rect display{};
    // Nothing has been changed at this point, so a failure leaves the window as it was and On
    // still false.
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  } else {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  laid_over_ = on;
}

}  // namespace qvs
