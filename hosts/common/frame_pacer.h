#pragma once
// Lets a changed picture go on screen at most once per display refresh,
// so a program that draws in bursts costs one frame per refresh, not one
// per drawing call.
#include <chrono>

namespace qvs {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // A rate the display does not report (0 or less) counts as 60 Hz.
  explicit FramePacer(int refresh_hz);

  bool Due(Clock::time_point now) const { return now >= next_; }
  // Zero when due.
  Clock::duration UntilDue(Clock::time_point now) const;
  void Presented(Clock::time_point now) { next_ = now + interval_; }

 private:
  Clock::duration interval_;
  Clock::time_point next_{};  // the first frame is due at once
};

}  // namespace qvs
