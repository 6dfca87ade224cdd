#pragma once
// A browser keydown (KeyboardEvent.code and .key) as the key press and
// text the window host's rules take, so a key reaches the program the
// same in the browser as in the window.
#include <string>
#include <string_view>

#include "hosts/common/key_map.h"

namespace qvs {

struct DomKeyDown {
  std::string_view code;  // the key's place: "KeyA", "Numpad7", "Enter"
  std::string_view key;   // what it means: "a", "Å", "ArrowUp", "Dead"
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
  bool shift = false;
  bool repeat = false;
};

KeyPress PressForDomKey(const DomKeyDown& down);
// The character the key types (its .key when that is one character),
// else empty: named keys ("Enter", "Shift", "Dead") type nothing.
std::string TextForDomKey(const DomKeyDown& down);

}  // namespace qvs
