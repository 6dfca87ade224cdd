// The interactive hosts' keys: each press delivered as DOS delivers it,
// and every keystroke arriving once from the key and text events.
#include "hosts/common/key_map.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

KeyPress Press(HostKey key, int index = 0) { return KeyPress{key, index}; }
KeyPress Ctrl(KeyPress press) {
  press.ctrl = true;
  return press;
}
KeyPress NumLock(KeyPress press) {
  press.num_lock = true;
  return press;
}

struct PressCase {
  const char* name;
  KeyPress press;
  std::optional<Key> expected;
};

TEST(KeyMap, KeysAreDeliveredAsDosDeliversThem) {
  const PressCase cases[] = {
      {"Enter", Press(HostKey::Enter), Key::Char(13)},
      {"keypad Enter", Press(HostKey::KeypadEnter), Key::Char(13)},
      {"Backspace", Press(HostKey::Backspace), Key::Char(8)},
      {"Escape", Press(HostKey::Escape), Key::Char(27)},
      {"Tab", Press(HostKey::Tab), Key::Char(9)},
      {"F1", Press(HostKey::F1), Key::Extended(59)},
      {"F5", Press(HostKey::F5), Key::Extended(63)},
      {"F10", Press(HostKey::F10), Key::Extended(68)},
      {"F11", Press(HostKey::F11), Key::Extended(133)},
      {"F12", Press(HostKey::F12), Key::Extended(134)},
      {"Home", Press(HostKey::Home), Key::Extended(71)},
      {"Up", Press(HostKey::Up), Key::Extended(72)},
      {"PageUp", Press(HostKey::PageUp), Key::Extended(73)},
      {"Left", Press(HostKey::Left), Key::Extended(75)},
      {"Right", Press(HostKey::Right), Key::Extended(77)},
      {"End", Press(HostKey::End), Key::Extended(79)},
      {"Down", Press(HostKey::Down), Key::Extended(80)},
      {"PageDown", Press(HostKey::PageDown), Key::Extended(81)},
      {"Insert", Press(HostKey::Insert), Key::Extended(82)},
      {"Delete", Press(HostKey::Delete), Key::Extended(83)},
      {"Ctrl+A", Ctrl(Press(HostKey::Letter, 0)), Key::Char(1)},
      {"Ctrl+C", Ctrl(Press(HostKey::Letter, 2)), Key::Char(3)},
      {"Ctrl+Z", Ctrl(Press(HostKey::Letter, 25)), Key::Char(26)},
      // Keypad without Num Lock is the cursor block.
      {"keypad 8", Press(HostKey::KeypadDigit, 8), Key::Extended(72)},
      {"keypad 7", Press(HostKey::KeypadDigit, 7), Key::Extended(71)},
      {"keypad 3", Press(HostKey::KeypadDigit, 3), Key::Extended(81)},
      {"keypad 0", Press(HostKey::KeypadDigit, 0), Key::Extended(82)},
      {"keypad .", Press(HostKey::KeypadPeriod), Key::Extended(83)},
      {"keypad 5", Press(HostKey::KeypadDigit, 5), std::nullopt},
      // Keys that type a character leave it to the text event.
      {"letter", Press(HostKey::Letter, 4), std::nullopt},
      {"keypad 8 with Num Lock", NumLock(Press(HostKey::KeypadDigit, 8)), std::nullopt},
      {"other key", Press(HostKey::Other), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyForPress(c.press), c.expected) << c.name;
  }
}

TEST(KeyMap, CtrlWithAltIsAltGrAndTypesItsCharacter) {
  KeyPress altgr_q = Ctrl(Press(HostKey::Letter, 16));
  altgr_q.alt = true;
  EXPECT_EQ(KeyForPress(altgr_q), std::nullopt);
}

TEST(KeyMap, TextBecomesCp437Characters) {
  struct TextCase {
    const char* text;
    std::vector<std::uint8_t> codes;
  };
  const TextCase cases[] = {
      {"a", {'a'}},
      {"Q", {'Q'}},
      {"7", {'7'}},
      {" ~", {' ', '~'}},
      {"\xC3\xA9", {0x82}},                // é
      {"\xC3\x87\xC3\xBC", {0x80, 0x81}},  // Çü
      {"\xC2\xB2", {0xFD}},                // ²
      {"\xE2\x96\x91", {0xB0}},            // ░, three bytes
      {"\xCE\xB1", {0xE0}},                // α
      {"\xE2\x82\xAC", {}},                // € has no CP437 code
      {"\xF0\x9F\x98\x80x", {'x'}},        // emoji dropped, what follows kept
      {"\x7F", {}},                        // DEL is no printable character
      {"\x01", {}},
      {"\xC3", {}},      // cut short
      {"\xC3(", {'('}},  // bad continuation: only the lead byte goes
      {"\xC0\xAF", {}},  // overlong '/'
      {"\xFF"
       "b",
       {'b'}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> got;
    for (Key key : KeysForText(c.text)) {
      EXPECT_EQ(key.scan, 0);
      got.push_back(key.ascii);
    }
    EXPECT_EQ(got, c.codes) << "text: " << c.text;
  }
}

TEST(KeyMap, EveryCp437CodeAbove127HasExactlyOneCharacter) {
  int characters_for[256] = {};
  for (char32_t cp = 0x80; cp < 0x2600; ++cp) {
    if (auto code = Cp437ForCodePoint(cp)) ++characters_for[*code];
  }
  for (int code = 128; code < 256; ++code) {
    EXPECT_EQ(characters_for[code], 1) << "code " << code;
  }
}

class KeystrokeMergerTest : public ::testing::Test {
 protected:
  // Feeds a press and the text that SDL may send with it; returns what
  // reaches the keyboard buffer.
  std::vector<Key> Stroke(const KeyPress& press, const char* text) {
    std::vector<Key> keys;
    if (auto key = merger.OnPress(press)) keys.push_back(*key);
    if (text) {
      for (Key key : merger.OnText(text)) keys.push_back(key);
    }
    return keys;
  }
  KeystrokeMerger merger;
};

TEST_F(KeystrokeMergerTest, EachKeystrokeArrivesOnce) {
  EXPECT_EQ(Stroke(Press(HostKey::Letter, 0), "a"), std::vector<Key>{Key::Char('a')});
  EXPECT_EQ(Stroke(Press(HostKey::Enter), nullptr), std::vector<Key>{Key::Char(13)});
  // A platform that sends text for Ctrl+letter must not add the letter.
  EXPECT_EQ(Stroke(Ctrl(Press(HostKey::Letter, 0)), "a"), std::vector<Key>{Key::Char(1)});
  EXPECT_EQ(Stroke(Press(HostKey::KeypadDigit, 8), "8"), std::vector<Key>{Key::Extended(72)});
  EXPECT_EQ(Stroke(NumLock(Press(HostKey::KeypadDigit, 8)), "8"), std::vector<Key>{Key::Char('8')});
}

TEST_F(KeystrokeMergerTest, TextAfterAKeyWithoutTextIsNotSwallowed) {
  // Enter sends no text; the next letter's text must still arrive.
  EXPECT_EQ(Stroke(Press(HostKey::Enter), nullptr), std::vector<Key>{Key::Char(13)});
  EXPECT_EQ(Stroke(Press(HostKey::Letter, 1), "B"), std::vector<Key>{Key::Char('B')});
  // Composed text (a dead key, then the letter) arrives after plain presses.
  merger.OnPress(Press(HostKey::Other));
  merger.OnPress(Press(HostKey::Letter, 4));
  EXPECT_EQ(merger.OnText("\xC3\xA9"), std::vector<Key>{Key::Char(0x82)});
}

}  // namespace
}  // namespace qvs::test
