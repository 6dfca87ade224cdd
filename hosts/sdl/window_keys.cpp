/*
 * Maps a key press to the window's command for it, or to nothing when the window has no use for
 * the key.
 */
#include "hosts/sdl/window_keys.h"

namespace qvs {

std::optional<WindowCommand> WindowCommandFor(const KeyPress& press) {
  switch (press.key) {
    case HostKey::Enter:
    case HostKey::KeypadEnter:
      // Enter without Alt must stay free for the program.
      if (press.alt) return WindowCommand::ToggleFullscreen;
      return std::nullopt;
    case HostKey::F11:
      return WindowCommand::ToggleFullscreen;
    case HostKey::F12:
      return press.shift ? WindowCommand::Screenshot : WindowCommand::ToggleScale;
    case HostKey::PrintScreen:
      return WindowCommand::Screenshot;
    default:
      return std::nullopt;
  }
}

}  // namespace qvs
