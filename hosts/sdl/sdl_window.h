#pragma once
// The desktop window and its renderer: made at the size that suits the
// display, framed by the window manager or full screen, titled with the
// game folder, and the map from its points to the screen's pixels.
#include <optional>

#include <SDL.h>

#include "hosts/common/window_geometry.h"
#include "hosts/sdl/fullscreen.h"
#include "hosts/sdl/scaling.h"
#include "hosts/sdl/settings.h"

namespace qvs {

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Makes the window, still hidden, and its renderer; false (SDL_GetError
  // says why) when either cannot be made. `size`: the one it had last
  // time, taken where the desktop has room for it.
  bool Create(bool want_fullscreen, std::optional<WindowSize> size);
  // Shows it, fitted with its frame into the usable area; the first call
  // only. What it shows is the caller's to present at once.
  void Show();
  bool Shown() const { return shown_; }

  // The pointer is ours, drawn into the picture. Hidden once the first
  // picture shows, not before: hiding it has X look up the cursor theme,
  // milliseconds the start need not wait for.
  void HideSystemPointer();

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }

  void ToggleFullscreen();
  bool FullscreenOn() const;
  // The size while not full screen; nothing in full screen.
  std::optional<WindowSize> WindowedSize() const;
  // The title names the current directory.
  void ShowCurrentFolder();
  // The renderer's output in pixels.
  void OutputSize(int* w, int* h) const;
  // A point of the window (in its points) on the 640x480 screen.
  PixelPoint ScreenPointAt(int window_x, int window_y, ScaleMode scale) const;

 private:
  void FitFramedWindow();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::optional<Fullscreen> fullscreen_;
  bool fullscreen_at_start_ = false;
  bool remembered_size_ = false;
  bool shown_ = false;
};

}  // namespace qvs
