/*
 * Reads a browser keydown as a key press by trying three things in turn: the keypad by the key's
 * place, a letter by its meaning, then the named keys; the first that fits wins. The typed text is
 * worked out apart from that, so one keydown can give both a press and a character.
 */
#include "hosts/web/dom_key.h"

#include <array>
#include <utility>

namespace qvs {

namespace {

// UTF-8 sequences start with a byte that is no continuation byte.
int CodePointCount(std::string_view utf8) {
  int count = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::optional<HostKey> NamedKey(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, HostKey>, 16> kNamed = {{
      {"Enter", HostKey::Enter},
      {"Backspace", HostKey::Backspace},
      {"Escape", HostKey::Escape},
      {"Tab", HostKey::Tab},
      {"Home", HostKey::Home},
      {"ArrowUp", HostKey::Up},
      {"PageUp", HostKey::PageUp},
      {"ArrowLeft", HostKey::Left},
      {"ArrowRight", HostKey::Right},
      {"End", HostKey::End},
      {"ArrowDown", HostKey::Down},
      {"PageDown", HostKey::PageDown},
      {"Insert", HostKey::Insert},
      {"Delete", HostKey::Delete},
      {" ", HostKey::Space},
      {"ContextMenu", HostKey::Menu},
  }};
  for (const auto& [name, host_key] : kNamed)
    if (name == key) return host_key;
  // F1 to F12.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    // At most two characters follow the F, so n stays below 100: "F12" gives 1, then 1 * 10 + 2 =
    // 12.
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    // The test on the first digit keeps "F01" from passing as F1. The cast needs F1 to F12 to
    // stand in a row in HostKey: "F5" becomes F1 + 4.
    if (n >= 1 && n <= 12 && key[1] != '0')
      return static_cast<HostKey>(static_cast<int>(HostKey::F1) + n - 1);
  }
  return std::nullopt;
}

}  // namespace

KeyPress PressForDomKey(const DomKeyDown& down) {
  KeyPress press;
  press.ctrl = down.ctrl;
  press.alt = down.alt;
  press.shift = down.shift;
  press.repeat = down.repeat;
  press.num_lock = down.num_lock;
  // The keypad by its place on the keyboard, whatever Num Lock makes of it.
  constexpr std::string_view kNumpad = "Numpad";
  // This comes before the tests on .key because the keypad's Enter also has the key "Enter", which
  // NamedKey would take for the main one. Other keypad keys, such as "NumpadAdd", fall through to
  // those tests.
  if (down.code.substr(0, kNumpad.size()) == kNumpad) {
    std::string_view rest = down.code.substr(kNumpad.size());
    if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
      press.key = HostKey::KeypadDigit;
      press.index = rest[0] - '0';
      return press;
    }
    if (rest == "Decimal") {
      press.key = HostKey::KeypadPeriod;
      return press;
    }
    if (rest == "Enter") {
      press.key = HostKey::KeypadEnter;
      return press;
    }
  }
  // Letters by what the layout makes of them, as the window takes them.
  if (down.key.size() == 1) {
    char c = down.key[0];
    // Both cases share one index, so "C" and "c" are both 2 and only the shift flag tells them
    // apart.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') {
      press.key = HostKey::Letter;
      press.index = c - 'a';
      return press;
    }
  }
  press.key = NamedKey(down.key).value_or(HostKey::Other);
  return press;
}

std::string TextForDomKey(const DomKeyDown& down) {
  // Characters count here, not bytes: "Å" is two bytes but one code point, so it is text, while
  // "Dead" counts four and gives none.
  if (down.key.empty() || CodePointCount(down.key) != 1) return {};
  return std::string(down.key);
}

}  // namespace qvs
