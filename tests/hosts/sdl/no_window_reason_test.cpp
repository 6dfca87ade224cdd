// The sentence the window prints when it cannot open.
#include "hosts/sdl/no_window_reason.h"

#include <string>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

// Compares the whole sentence for each mix of display settings; the settings are passed in as
// values, so the test does not depend on the desktop it runs on.
TEST(SdlNoWindowReason, NamesWhatWasTriedAndSdlsReasonWhenADisplayWasSet) {
  struct Case {
    DisplayEnvironment environment;
    const char* reason;
  };
  const std::string no = "x11,kmsdrm not available";
  // A named video driver is blamed before any display, even with DISPLAY set to ":0". With both
  // displays set, both are named, Wayland first. Without a display SDL's reason is dropped.
  const Case cases[] = {
      {{}, "cannot open a window: no graphical display (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {{"", "", ""},
       "cannot open a window: no graphical display (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {{":7", {}, {}},
       "cannot open a window: the X display \":7\" (DISPLAY) cannot be opened: x11,kmsdrm not "
       "available"},
      {{{}, "wayland-1", {}},
       "cannot open a window: the Wayland display \"wayland-1\" (WAYLAND_DISPLAY) cannot be "
       "opened: "
       "x11,kmsdrm not available"},
      {{":0", "wayland-0", {}},
       "cannot open a window: neither the Wayland display \"wayland-0\" (WAYLAND_DISPLAY) nor the "
       "X "
       "display \":0\" (DISPLAY) can be opened: x11,kmsdrm not available"},
      {{":0", {}, "bogus"},
       "cannot open a window: SDL's video driver \"bogus\" (SDL_VIDEODRIVER) cannot be used: "
       "x11,kmsdrm not available"},
  };
  for (const Case& c : cases) EXPECT_EQ(NoWindowReason(c.environment, no), c.reason);
  // With no reason to quote, the colon before it goes too.
  EXPECT_EQ(NoWindowReason({":7", {}, {}}, ""),
            "cannot open a window: the X display \":7\" (DISPLAY) cannot be opened");
}

}  // namespace
}  // namespace qvs::test
