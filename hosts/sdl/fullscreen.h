#pragma once
// Full screen on the whole desktop, at the desktop's own resolution. A
// window manager makes a window full screen when asked; a bare X server
// has no one to ask, so there the window is laid over the display itself
// (and put back where it was).
#include <SDL.h>

namespace qvs {

class Fullscreen {
 public:
  explicit Fullscreen(SDL_Window* window);
  bool On() const;
  void Set(bool on);
  // A window manager runs (frames windows, makes them full screen).
  bool Managed() const { return managed_; }

 private:
  SDL_Window* window_;
  bool managed_;            // a window manager does it
  bool laid_over_ = false;  // without one: the window covers the display
  SDL_Rect windowed_{};
};

// False on an X server without a window manager; true everywhere else.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace qvs
