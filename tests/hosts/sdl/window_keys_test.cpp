// The keys the window keeps for itself.
#include "hosts/sdl/window_keys.h"

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

// Checks which key presses the window takes as commands of its own, by running a table of presses
// through WindowCommandFor. A row without a command is a press the window does not claim.
TEST(SdlWindowKeys, AltEnterAndF11ToggleFullScreenF12TheScale) {
  struct Case {
    HostKey key;
    bool alt, ctrl;
    std::optional<WindowCommand> command;
    // Last and with a default, so that only the rows about Shift need to give it.
    bool shift = false;
  };
  using W = WindowCommand;
  // Enter counts only together with Alt, while F11 works with or without a modifier. Shift turns
  // F12 from the scale command into a screenshot, but does not change F11.
  const Case cases[] = {
      {HostKey::Enter, true, false, W::ToggleFullscreen},
      {HostKey::KeypadEnter, true, false, W::ToggleFullscreen},
      {HostKey::Enter, false, false, std::nullopt},  // Enter is the program's
      {HostKey::Enter, false, true, std::nullopt},
      {HostKey::F11, false, false, W::ToggleFullscreen},
      {HostKey::F11, false, true, W::ToggleFullscreen},
      {HostKey::F12, false, false, W::ToggleScale},
      {HostKey::F12, true, false, W::ToggleScale},
      {HostKey::F10, false, false, std::nullopt},
      {HostKey::Letter, true, false, std::nullopt},
      {HostKey::Escape, true, false, std::nullopt},
      {HostKey::PrintScreen, false, false, W::Screenshot},
      {HostKey::PrintScreen, true, false, W::Screenshot},
      {HostKey::F12, false, false, W::Screenshot, true},
      {HostKey::F11, false, false, W::ToggleFullscreen, true},
      {HostKey::Letter, false, false, std::nullopt, true},  // a capital letter
  };
  for (const Case& c : cases) {
    KeyPress press;
    press.key = c.key;
    press.alt = c.alt;
    press.ctrl = c.ctrl;
    press.shift = c.shift;
    EXPECT_EQ(WindowCommandFor(press), c.command) << static_cast<int>(c.key) << " alt " << c.alt;
  }
}

}  // namespace
}  // namespace qvs::test
