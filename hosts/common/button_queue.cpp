#include "hosts/common/button_queue.h"

namespace qvs {

void ButtonQueue::Push(const Entry& entry) {
  // A long burst of changes (a button held down during a hang) is not
  // worth replaying change by change; the newest state is what matters.
  if (waiting_.size() >= 16) waiting_.pop_front();
  waiting_.push_back(entry);
}

void ButtonQueue::Add(int bit, bool down, PixelPoint at) { Push({false, bit, down, at}); }

void ButtonQueue::Move(PixelPoint to) {
  if (waiting_.empty()) {
    position_ = to;
  } else if (waiting_.back().is_move) {
    waiting_.back().at = to;  // of a run of moves only the last matters
  } else {
    Push({true, 0, false, to});
  }
}

int ButtonQueue::AtPoll(Clock::time_point now) {
  ++polls_since_change_;
  while (!waiting_.empty()) {
    if (polls_since_change_ < kHoldPolls || now < held_until_) break;
    Entry entry = waiting_.front();
    waiting_.pop_front();
    position_ = entry.at;
    if (entry.is_move) continue;
    int after = entry.down ? (buttons_ | entry.bit) : (buttons_ & ~entry.bit);
    if (after == buttons_) continue;  // nothing the program could see
    buttons_ = after;
    polls_since_change_ = 0;
    held_until_ = now + kHoldTime;
  }
  return buttons_;
}

std::optional<ButtonQueue::Clock::duration> ButtonQueue::UntilNextChange(
    Clock::time_point now) const {
  if (waiting_.empty()) return std::nullopt;
  return now >= held_until_ ? Clock::duration::zero() : held_until_ - now;
}

}  // namespace qvs
