#pragma once
// The BIOS keyboard buffer as DOS delivers keys: one character for keys
// with a code, a zero byte and a scan code for the others.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qvs {

struct Key {
  std::uint8_t ascii = 0;  // 0 for an extended key
  std::uint8_t scan = 0;   // used only when ascii is 0

  static Key Char(std::uint8_t c) { return Key{c, 0}; }
  static Key Extended(std::uint8_t scan_code) { return Key{0, scan_code}; }
  // The text ReadKey hands to the program: one byte, or a zero byte and the
  // scan code.
  std::string AsText() const;
  bool operator==(const Key&) const = default;
};

namespace scan {
inline constexpr std::uint8_t F1 = 59, F10 = 68, F11 = 133, F12 = 134;
inline constexpr std::uint8_t Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79,
                              Down = 80, PageDown = 81, Insert = 82, Delete = 83;
}  // namespace scan

class KeyboardBuffer {
 public:
  static constexpr int kCapacity = 15;  // like the BIOS buffer

  // False when the buffer is full and the key was dropped.
  bool Push(Key key);
  std::optional<Key> Pop();
  // Removes the first waiting `key`, the keys around it kept in order;
  // false when none waits.
  bool Take(Key key);
  void Clear() { head_ = count_ = 0; }
  int Count() const { return count_; }

 private:
  std::array<Key, kCapacity> keys_{};
  int head_ = 0;
  int count_ = 0;
};

}  // namespace qvs
