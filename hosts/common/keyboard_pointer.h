#pragma once
// The mouse worked from the keyboard, for a player without one. While the
// program shows its pointer it reads no key but Q and S (keys queued then
// reach only the editing loop), so these keys are the pointer's there:
//   arrows            one pixel (with Shift ten), clamped to the screen
//   PageDown/PageUp   the centre of the next/previous star in file order;
//                     from anywhere else the first star
//   Enter, Space      a left click (press and release) at the pointer
//   Shift+Enter, Menu a right click
// Where the pointer is hidden, or no map is on the screen ("Hit key" after
// a save shows the pointer over an empty screen), every key reaches the
// program as before.
#include <optional>
#include <string>
#include <vector>

#include "pc/display.h"
#include "pc/pc.h"
#include "hosts/common/key_map.h"

namespace qvs {

struct PointerKeyAction {
  enum Kind { Move, LeftClick, RightClick };
  Kind kind = Move;
  PixelPoint at;  // where the pointer goes; a click happens where it is
  bool operator==(const PointerKeyAction&) const = default;
};

// Whether the pointer's keys work now: the program shows the pointer over
// the map.
bool PointerKeysWork(const Pc& pc);

// What the press does to the pointer standing at `now`, or nothing when
// the press is not the pointer's.
std::optional<PointerKeyAction> PointerKeyFor(const KeyPress& press, PixelPoint now,
                                              const std::vector<StarPoint>& stars);

// What the pointer at `at` is on, said in words: a star's name, colour and
// owner; the text of the panel row (an item, a menu entry) it is at; or
// "Map" over the rest of the map.
std::string PointerPlaceName(const Pc& pc, PixelPoint at);

}  // namespace qvs
