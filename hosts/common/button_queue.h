#pragma once
// Mouse buttons, and where they changed, as the program polls them. The
// program only samples the button state and position at its polls, so a
// click whose press and release arrive together (a quick tap, a touchpad,
// a test tool) would vanish between two samples, and a move that follows
// at once would carry the click away from where it happened. Each change
// therefore comes with its position and is held for a few polls and a
// short time before the next change, or a move after it, is applied;
// ordinary clicks last longer than that and pass unchanged.
#include <chrono>
#include <deque>
#include <optional>

#include "hosts/common/window_geometry.h"

namespace qvs {

class ButtonQueue {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kHoldPolls = 2;
  static constexpr auto kHoldTime = std::chrono::milliseconds(30);

  // A button (bit 0 left, 1 right, 2 middle) going down or up at `at`.
  void Add(int bit, bool down, PixelPoint at);
  // The pointer moved: at once when no change waits, else after them.
  void Move(PixelPoint to);
  // Called at each poll: the button state the program sees now.
  int AtPoll(Clock::time_point now);
  // How long until a held-back change may be applied; nothing when none
  // waits.
  std::optional<Clock::duration> UntilNextChange(Clock::time_point now) const;
  int Buttons() const { return buttons_; }
  // Where the program sees the pointer; nothing before the first event.
  std::optional<PixelPoint> Position() const { return position_; }

 private:
  struct Entry {
    bool is_move;
    int bit;
    bool down;
    PixelPoint at;
  };
  void Push(const Entry& entry);

  std::deque<Entry> waiting_;
  int buttons_ = 0;
  std::optional<PixelPoint> position_;
  int polls_since_change_ = kHoldPolls;
  Clock::time_point held_until_{};
};

}  // namespace qvs
