#include "hosts/sdl/failure_box.h"

#include "hosts/common/plain_text.h"
#include "hosts/sdl/video_driver.h"

namespace qvs {

namespace {

int Show(SDL_Window* parent, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kFailureBoxTitle, text.c_str(), parent);
}

}  // namespace

FailureBox::FailureBox(SDL_Window* parent, const std::string& reason)
    : box_([parent, text = ValidUtf8(reason)] { return Show(parent, text); }) {}

WarningBox::WarningBox(SDL_Window* parent, const char* title, const std::string& text)
    : box_([parent, title, text = ValidUtf8(text)] {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title, text.c_str(), parent);
      }) {}

void ShowBoxAlone(Uint32 kind, const char* title, const std::string& text) {
  // With the video driver started the box is its own (SDL's X11 box, or
  // Windows'); where none starts there is no display to show one on.
  SkipWaylandWithoutASession();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  if (VideoDriverShows()) SDL_ShowSimpleMessageBox(kind, title, ValidUtf8(text).c_str(), nullptr);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void ShowFailureAlone(const std::string& reason) {
  ShowBoxAlone(SDL_MESSAGEBOX_ERROR, kFailureBoxTitle, reason);
}

}  // namespace qvs
