/*
 * Keeps waiting keys in a ring: head_ is the oldest, and the next free slot is head_ plus count_,
 * modulo the capacity. With head_ 13 and count_ 4, Push writes slot 2.
 */
#include "pc/keyboard.h"

namespace qvs {

std::string Key::AsText() const {
  if (ascii != 0) return std::string(1, static_cast<char>(ascii));
  return std::string{'\0', static_cast<char>(scan)};
}

bool KeyboardBuffer::Push(Key key) {
  if (count_ == kCapacity) return false;
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

std::optional<Key> KeyboardBuffer::Pop() {
  if (count_ == 0) return std::nullopt;
  Key key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return key;
}

bool KeyboardBuffer::Take(Key key) {
  for (int i = 0; i < count_; ++i) {
    if (keys_[(head_ + i) % kCapacity] != key) continue;
    // Closes the gap by moving each later key one slot forward.
    for (int j = i; j + 1 < count_; ++j)
      keys_[(head_ + j) % kCapacity] = keys_[(head_ + j + 1) % kCapacity];
    --count_;
    return true;
  }
  return false;
}

}  // namespace qvs
