#pragma once
// Input reaches the program at a poll, but a loop may read it only after
// another one: the editing loop reads the keys after one poll and the mouse
// after the next. A host that slept whenever the program had done nothing
// since its last poll would leave a key taken in at the mouse's poll
// unread until some other event came. So for a few polls after input has
// arrived, a host does not sleep.
#include <algorithm>
#include <optional>

#include "pc/pc.h"

namespace qvs {

class UnreadInput {
 public:
  // Lets a loop of up to four polls come round to its reader.
  static constexpr int kPollsAwake = 3;

  // Called as each poll begins: true while input that arrived lately may
  // still be unread, so the poll should not sleep.
  bool MayBeUnread(const Pc& pc) {
    const Reading now{pc.keyboard.Count(), pc.mouse.Buttons(), pc.mouse.X(), pc.mouse.Y()};
    // The first poll has nothing to compare with: what it finds was there.
    polls_since_ = !at_poll_ || now == *at_poll_ ? std::min(polls_since_ + 1, kPollsAwake) : 0;
    at_poll_ = now;
    return polls_since_ < kPollsAwake;
  }

 private:
  struct Reading {
    int keys_waiting = 0;
    int buttons = 0;
    int x = -1, y = -1;
    bool operator==(const Reading&) const = default;
  };
  std::optional<Reading> at_poll_;
  int polls_since_ = kPollsAwake;
};

}  // namespace qvs
