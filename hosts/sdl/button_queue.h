#pragma once
// Mouse buttons as the program polls them. The program only samples the
// button state at its polls, so a click whose press and release arrive
// together (a quick tap, a touchpad, a test tool) would vanish between
// two samples. Each change is therefore held for a few polls and a short
// time before the next one is applied; ordinary clicks last longer than
// that and pass unchanged.
#include <chrono>
#include <deque>
#include <optional>

namespace qvs {

class ButtonQueue {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kHoldPolls = 2;
  static constexpr auto kHoldTime = std::chrono::milliseconds(30);

  // A button (bit 0 left, 1 right, 2 middle) going down or up.
  void Add(int bit, bool down);
  // Called at each poll: the button state the program sees now.
  int AtPoll(Clock::time_point now);
  // How long until a held-back change may be applied; nothing when none
  // waits.
  std::optional<Clock::duration> UntilNextChange(Clock::time_point now) const;
  int Buttons() const { return buttons_; }

 private:
  struct Change {
    int bit;
    bool down;
  };
  std::deque<Change> waiting_;
  int buttons_ = 0;
  int polls_since_change_ = kHoldPolls;
  Clock::time_point held_until_{};
};

}  // namespace qvs
