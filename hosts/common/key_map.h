#pragma once
// How the keys of a modern keyboard reach the program as DOS would deliver
// them. Kept free of SDL so the rules can be tested on their own; the SDL
// side only names the key that went down.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace qvs {

enum class HostKey {
  Other,  // a key whose press yields nothing by itself (its text may)
  Letter,
  Enter,
  KeypadEnter,
  Backspace,
  Escape,
  Tab,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PageUp,
  Left,
  Right,
  End,
  Down,
  PageDown,
  Insert,
  Delete,
  KeypadDigit,
  KeypadPeriod,
  PrintScreen,  // the window's (a screenshot); the PC never sees it
  Space,        // yields nothing by itself: its text types the blank
  Menu,         // the context-menu key; the PC's keyboard has none
};

struct KeyPress {
  HostKey key = HostKey::Other;
  int index = 0;  // 0-25 for a Letter (a-z), 0-9 for a KeypadDigit
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool num_lock = false;
  bool repeat = false;  // the key is held: the system repeats its press
};

// The key a press delivers by itself, or nothing when the press is left
// to the text it types.
std::optional<Key> KeyForPress(const KeyPress& press);

// Decodes the UTF-8 sequence at text[i] and moves i past it; nothing for a
// malformed one, of which only the first byte is passed.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i);
// The CP437 code of a Unicode character, or nothing for one the code page
// lacks or that is no printable character.
std::optional<std::uint8_t> Cp437ForCodePoint(char32_t code_point);
// Every character of a UTF-8 text that has a CP437 code; the rest, and
// malformed bytes, are dropped.
std::vector<Key> KeysForText(std::string_view utf8);

// Joins the key-press and text events of one keystroke so that it is
// delivered once: a press that delivers a key swallows the text that may
// follow it, and every other press lets its text through.
class KeystrokeMerger {
 public:
  std::optional<Key> OnPress(const KeyPress& press);
  std::vector<Key> OnText(std::string_view utf8);
  // The last press was taken by something else than the program: the text
  // it may type goes nowhere either.
  void Swallow() { swallow_text_ = true; }

 private:
  bool swallow_text_ = false;
};

}  // namespace qvs
