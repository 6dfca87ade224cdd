/*
 * Turns key presses and typed text into the keys the program reads. A press first goes through
 * KeyForPress, which answers for keys with a fixed meaning and leaves characters to the text
 * event. Text is decoded from UTF-8 one code point at a time and looked up in CP437.
 * KeystrokeMerger ties the two together with one flag, so it needs each press before the text that
 * press types.
 */
#include "hosts/common/key_map.h"

#include <array>
#include <cstdint>

#include "pc/cp437.h"

namespace qvs {

namespace {

// With Num Lock off the keypad is the cursor block; 5 yields nothing.
std::optional<Key> KeypadAsCursorKey(const KeyPress& press) {
  if (press.key == HostKey::KeypadPeriod) return Key::Extended(scan::Delete);
  constexpr std::array<std::uint8_t, 10> kByDigit = {
      scan::Insert, scan::End,  scan::Down, scan::PageDown, scan::Left, 0,
      scan::Right,  scan::Home, scan::Up,   scan::PageUp};
  // The range is tested before the table is read; digit 7 gives Home, and the 0 at 5 marks no key.
  if (press.index < 0 || press.index > 9 || kByDigit[press.index] == 0) return std::nullopt;
  return Key::Extended(kByDigit[press.index]);
}

}  // namespace

// Needs i < text.size(). Only the lead byte is passed until the whole sequence has proved good, so
// decoding resumes at the very next byte after a bad one.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (i + extra > text.size()) return std::nullopt;
  for (int k = 0; k < extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  // Refuses a value spelled with more bytes than it needs: C0 80 decodes to 0, below the 0x80 that
  // two bytes start at.
  if (cp < kShortest[extra] || cp > 0x10FFFF) return std::nullopt;
  i += extra;
  return cp;
}

std::optional<Key> KeyForPress(const KeyPress& press) {
  switch (press.key) {
    case HostKey::Enter:
    case HostKey::KeypadEnter:
      return Key::Char(13);
    case HostKey::Backspace:
      return Key::Char(8);
    case HostKey::Escape:
      return Key::Char(27);
    case HostKey::Tab:
      return Key::Char(9);
    case HostKey::F1:
    case HostKey::F2:
    case HostKey::F3:
    case HostKey::F4:
    case HostKey::F5:
    case HostKey::F6:
    case HostKey::F7:
    case HostKey::F8:
    case HostKey::F9:
    case HostKey::F10:
      // Relies on F1 to F10 standing in order in HostKey: F3 is two past F1, so it gets scan::F1 +
      // 2.
      return Key::Extended(static_cast<std::uint8_t>(
          scan::F1 + (static_cast<int>(press.key) - static_cast<int>(HostKey::F1))));
    case HostKey::F11:
      return Key::Extended(scan::F11);
    case HostKey::F12:
      return Key::Extended(scan::F12);
    case HostKey::Home:
      return Key::Extended(scan::Home);
    case HostKey::Up:
      return Key::Extended(scan::Up);
    case HostKey::PageUp:
      return Key::Extended(scan::PageUp);
    case HostKey::Left:
      return Key::Extended(scan::Left);
    case HostKey::Right:
      return Key::Extended(scan::Right);
    case HostKey::End:
      return Key::Extended(scan::End);
    case HostKey::Down:
      return Key::Extended(scan::Down);
    case HostKey::PageDown:
      return Key::Extended(scan::PageDown);
    case HostKey::Insert:
      return Key::Extended(scan::Insert);
    case HostKey::Delete:
      return Key::Extended(scan::Delete);
    case HostKey::KeypadDigit:
    case HostKey::KeypadPeriod:
      if (press.num_lock) return std::nullopt;  // the digit comes as text
      return KeypadAsCursorKey(press);
    case HostKey::Letter:
      // Ctrl with Alt is AltGr on many layouts: that types a character.
      if (press.ctrl && !press.alt && press.index >= 0 && press.index < 26) {
        // Control codes count from 1, so Ctrl+C, index 2, gives 3.
        return Key::Char(static_cast<std::uint8_t>(1 + press.index));
      }
      return std::nullopt;
    case HostKey::PrintScreen:
    case HostKey::Space:
    case HostKey::Menu:
    case HostKey::Other:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> Cp437ForCodePoint(char32_t code_point) {
  if (code_point >= 32 && code_point <= 126) return static_cast<std::uint8_t>(code_point);
  // Only the character a code shows: a font's stand-ins type nothing.
  for (std::size_t code = 128; code < kCp437.size(); ++code) {
    // The lowest matching code from 128 up wins.
    if (kCp437[code].shown == code_point) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

std::vector<Key> KeysForText(std::string_view utf8) {
  std::vector<Key> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto cp = NextCodePoint(utf8, i);
    if (!cp) continue;
    if (auto code = Cp437ForCodePoint(*cp)) keys.push_back(Key::Char(*code));
  }
  return keys;
}

std::optional<Key> KeystrokeMerger::OnPress(const KeyPress& press) {
  auto key = KeyForPress(press);
  // Set on every press, not just raised: F1 types no text, so its flag must be cleared by the next
  // letter's press or that letter would be lost.
  swallow_text_ = key.has_value();
  return key;
}

std::vector<Key> KeystrokeMerger::OnText(std::string_view utf8) {
  if (swallow_text_) {
    // One press swallows one text event; later text passes.
    swallow_text_ = false;
    return {};
  }
  return KeysForText(utf8);
}

}  // namespace qvs
