#include "hosts/sdl/sdl_window.h"

#include <filesystem>

#include "pc/display.h"
#include "hosts/common/window_geometry.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/window_icon.h"

namespace qvs {

SdlWindow::~SdlWindow() {
  fullscreen_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::Create(bool want_fullscreen, std::optional<WindowSize> size) {
  SDL_Rect display{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &display) != 0) display = {0, 0, 2 * kScreenWidth, 2 * kScreenHeight};
  SDL_Rect usable = display;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = display;
  // The frame is not known before the window is shown; FitFramedWindow
  // makes room for it then.
  StartGeometry start = ChooseStartGeometry(display.w, display.h, usable.w, usable.h, 0, 0);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  fullscreen_at_start_ = start.fullscreen || want_fullscreen;
  int start_w = kScreenWidth * start.scale, start_h = kScreenHeight * start.scale;
  // The size the window had last time, where the desktop still has room.
  remembered_size_ = size && size->w <= usable.w && size->h <= usable.h && !start.fullscreen;
  if (remembered_size_) {
    start_w = size->w;
    start_h = size->h;
  }
  std::error_code ec;
  window_ =
      SDL_CreateWindow(WindowTitleFor(std::filesystem::current_path(ec)).c_str(),
                       SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start_w, start_h, flags);
  if (window_) {
    // Smaller than this the text cannot be read.
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    SetWindowIcon(window_);
    fullscreen_.emplace(window_);
    if (fullscreen_at_start_) fullscreen_->Set(true);
    int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSize(window_, &points_w, &points_h);
    SDL_GetWindowSizeInPixels(window_, &pixels_w, &pixels_h);
    // The picture is small and changes rarely: software rendering shows
    // it in a fraction of the time an OpenGL context takes to start. On a
    // scaled (HiDPI) desktop only the GPU draws into the real pixels.
    const bool hidpi = pixels_w > points_w || pixels_h > points_h;
    renderer_ =
        SDL_CreateRenderer(window_, -1, hidpi ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  return renderer_ != nullptr;
}

void SdlWindow::Show() {
  if (shown_) return;
  shown_ = true;
  SDL_ShowWindow(window_);
  // Some video drivers (Wayland) pass the minimum on to the desktop only
  // for a window that shows.
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  // Without a window manager there is no frame to make room for.
  if (!fullscreen_at_start_ && !remembered_size_ && fullscreen_->Managed()) FitFramedWindow();
  SDL_StartTextInput();
}

void SdlWindow::HideSystemPointer() { SDL_ShowCursor(SDL_DISABLE); }

// The window manager's frame is known once the window shows. Where the
// framed window would reach past the usable area, the next smaller whole
// scale is taken.
void SdlWindow::FitFramedWindow() {
  int top = 0, left = 0, bottom = 0, right = 0;
  // A window manager tells the frame's size just after the window maps.
  for (int tries = 0; tries < 3 && top + left + bottom + right <= 0; ++tries) {
    if (tries > 0) SDL_Delay(5);
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
  }
  if (top + left + bottom + right <= 0) return;
  SDL_Rect display{}, usable{};
  if (SDL_GetDisplayBounds(0, &display) != 0) return;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = display;
  StartGeometry fitted =
      ChooseStartGeometry(display.w, display.h, usable.w, usable.h, left + right, top + bottom);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (kScreenWidth * fitted.scale >= w) return;
  SDL_SetWindowSize(window_, kScreenWidth * fitted.scale, kScreenHeight * fitted.scale);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlWindow::ShowCurrentFolder() {
  std::error_code ec;
  SDL_SetWindowTitle(window_, WindowTitleFor(std::filesystem::current_path(ec)).c_str());
}

void SdlWindow::ToggleFullscreen() { fullscreen_->Set(!fullscreen_->On()); }

bool SdlWindow::FullscreenOn() const { return fullscreen_ && fullscreen_->On(); }

std::optional<WindowSize> SdlWindow::WindowedSize() const {
  if (!window_ || FullscreenOn()) return std::nullopt;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w < kScreenWidth || h < kScreenHeight) return std::nullopt;
  return WindowSize{w, h};
}

void SdlWindow::OutputSize(int* w, int* h) const {
  if (SDL_GetRendererOutputSize(renderer_, w, h) != 0) SDL_GetWindowSize(window_, w, h);
}

PixelPoint SdlWindow::ScreenPointAt(int window_x, int window_y, ScaleMode scale) const {
  int window_w = 0, window_h = 0, out_w = 0, out_h = 0;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  OutputSize(&out_w, &out_h);
  // Where the picture lies does not depend on the screen's mode.
  PicturePlan plan = PlanPicture(out_w, out_h, kScreenWidth, kScreenHeight, scale);
  return WindowToScreen(ToOutputPixel(window_x, window_w, out_w),
                        ToOutputPixel(window_y, window_h, out_h), plan.target);
}

}  // namespace qvs
