#pragma once
// Why no window could be opened, in plain words that name what was tried:
// the display variables the window system is found by, and SDL's own
// reason when one was set but failed. Free of SDL so it can be tested alone.
#include <optional>
#include <string>
#include <string_view>

namespace qvs {

// The environment a window is looked for in; unset or empty is nothing.
struct DisplayEnvironment {
  std::optional<std::string> display;          // DISPLAY
  std::optional<std::string> wayland_display;  // WAYLAND_DISPLAY
  std::optional<std::string> video_driver;     // SDL_VIDEODRIVER
};

// "cannot open a window: ..."; sdl_error is SDL's reason for the failure.
std::string NoWindowReason(const DisplayEnvironment& environment, std::string_view sdl_error);

}  // namespace qvs
