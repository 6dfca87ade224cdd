#pragma once
// The emulated PC the program runs on: text and graphics screens,
// keyboard buffer, mouse driver, video BIOS cursor, speaker and clock.
// Plain deterministic state; a Host connects it to the outside world.
#include <cstdint>

#include "pc/display.h"
#include "pc/host_stop.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/painter.h"
#include "pc/program_status.h"
#include "pc/text_screen.h"

namespace qvs {

class Pc;

// What drives the PC: a real window or a script. The program cannot tell
// them apart; it only ever polls.
class Host {
 public:
  virtual ~Host() = default;
  // Called at every input poll (ReadKey, mouse read, line entry) before the
  // poll returns: the host delivers due input and may throw HostStop.
  virtual void Poll(Pc& pc) = 0;
  virtual void Pause(Pc& pc, double seconds) = 0;
  // Starts a tone and returns at once.
  virtual void Tone(Pc& pc, int hz, double ticks) = 0;
};

enum class ScreenMode { Text, Graphics };

struct GraphicsText {
  int row = 1;  // text position on the graphics screen, counted from 1
  int col = 1;
};

class Pc {
 public:
  explicit Pc(Host& host, DisplayAdapter adapter_in = {}) : adapter(adapter_in), host_(host) {}
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Host& host() { return host_; }

  DisplayAdapter adapter;
  ScreenMode mode = ScreenMode::Text;
  TextScreen text;
  Bitmap graphics;
  GraphicsText graphics_text;
  int pen_x = kScreenWidth / 2, pen_y = kScreenHeight / 2;  // graphics pen, where DrawPath starts
  int path_colour = 15;                                     // kept from one DrawPath to the next
  KeyboardBuffer keyboard;
  MouseDriver mouse;
  int bios_row = 0, bios_col = 0;  // video BIOS cursor, counted from 0
  std::int64_t tones_played = 0;   // a refused move beeps at every poll, so this can grow large
  ProgramStatus status;            // written by the program, read by the host

  Painter painter() { return Painter(graphics); }

  // Raised on every change to what the screen shows, so a host knows when
  // a new frame is worth presenting.
  void Touch() { ++screen_version_; }
  std::uint64_t ScreenVersion() const { return screen_version_; }

 private:
  Host& host_;
  std::uint64_t screen_version_ = 0;
};

}  // namespace qvs
