#pragma once
// The VGA's hardware text cursor: an underline over the two bottom scan
// lines of the cell where the video BIOS cursor stands, in that cell's
// foreground colour, blinking with a period of 16 frames of the 70 Hz text
// mode (on for 8, off for 8). The text screen's services and the video
// BIOS move that one cursor. Graphics mode has none.
#include <chrono>
#include <optional>

#include "pc/pc.h"

namespace qvs {

struct TextCursor {
  int row = 1, col = 1;  // counted from 1, like the text screen
  int colour = 7;        // the cell's foreground colour, 0 to 15
  bool operator==(const TextCursor&) const = default;
};

// Where the cursor is; nothing on the graphics screen.
std::optional<TextCursor> HardwareCursor(const Pc& pc);

// The first and last scan line of the underline within a 16-line cell.
inline constexpr int kCursorFirstLine = 14, kCursorLastLine = 15;

// The blink, timed from the moment the display started (the VGA's frame
// counter runs on whatever the cursor does).
class CursorBlink {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFramesPerSecond = 70;
  static constexpr int kPeriodFrames = 16;

  explicit CursorBlink(Clock::time_point start) : start_(start) {}
  bool On(Clock::time_point now) const;
  // How long until the cursor next appears or disappears; never zero.
  Clock::duration UntilChange(Clock::time_point now) const;

 private:
  Clock::time_point start_;
};

}  // namespace qvs
