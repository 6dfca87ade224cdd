#pragma once
// Everything of the PC the program can change, in a few numbers: equal
// marks at two polls mean the program did nothing in between that the
// screen, the speaker, the keyboard buffer or the mouse driver could show.
// Drawing of any kind raises the screen version, so the pixels themselves
// need no comparing.
#include <cstdint>

#include "pc/pc.h"

namespace qvs {

struct PcMarks {
  std::uint64_t screen_version = 0;
  ScreenMode mode = ScreenMode::Text;
  int keys_waiting = 0;
  int pointer_counter = 0, pointer_x = 0, pointer_y = 0, buttons = 0;
  std::int64_t tones = 0;
  int text_row = 0, text_col = 0;
  int graphics_row = 0, graphics_col = 0;
  int pen_x = 0, pen_y = 0, path_colour = 0;
  int bios_row = 0, bios_col = 0;

  static PcMarks Of(const Pc& pc) {
    return PcMarks{pc.ScreenVersion(), pc.mode,       pc.keyboard.Count(),  pc.mouse.Counter(),
                   pc.mouse.X(),       pc.mouse.Y(),  pc.mouse.Buttons(),   pc.tones_played,
                   pc.text.Row(),      pc.text.Col(), pc.graphics_text.row, pc.graphics_text.col,
                   pc.pen_x,           pc.pen_y,      pc.path_colour,       pc.bios_row,
                   pc.bios_col};
  }
  bool operator==(const PcMarks&) const = default;
};

}  // namespace qvs
