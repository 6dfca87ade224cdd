/*
 * Words the reason why no window could be opened, from the display variables and SDL's error text.
 * A named video driver is blamed first, then the lack of any display, then the displays that are
 * set.
 */
#include "hosts/sdl/no_window_reason.h"

namespace qvs {

namespace {

// A variable that is set but empty counts as not set.
bool Set(const std::optional<std::string>& value) { return value && !value->empty(); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string NoWindowReason(const DisplayEnvironment& environment, std::string_view sdl_error) {
  std::string reason = "cannot open a window: ";
  // Carries its own colon, so an empty SDL error leaves none dangling at the end.
  std::string because = sdl_error.empty() ? std::string() : ": " + std::string(sdl_error);
  const bool x = Set(environment.display), wayland = Set(environment.wayland_display);
  if (Set(environment.video_driver)) {
    return reason + "SDL's video driver " + Quoted(*environment.video_driver) +
           " (SDL_VIDEODRIVER) cannot be used" + because;
  }
  if (!x && !wayland)
    return reason + "no graphical display (DISPLAY and WAYLAND_DISPLAY are not set)";
  std::string wayland_named =
      wayland ? "the Wayland display " + Quoted(*environment.wayland_display) + " (WAYLAND_DISPLAY)"
              : "";
  std::string x_named = x ? "the X display " + Quoted(*environment.display) + " (DISPLAY)" : "";
  if (x && wayland)
    return reason + "neither " + wayland_named + " nor " + x_named + " can be opened" + because;
  // Exactly one of the two is set by now, so testing x alone picks the right name.
  return reason + (x ? x_named : wayland_named) + " cannot be opened" + because;
}

}  // namespace qvs
