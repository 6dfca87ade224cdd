#pragma once
// A note the window's title carries for a few seconds after the folder's
// name ("screenshot saved as ..."), then the title is the folder's alone
// again. Free of SDL so it can be tested alone.
#include <chrono>
#include <optional>

namespace qvs {

class TitleNote {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kShownFor{5};

  void Shown(Clock::time_point now) { until_ = now + kShownFor; }
  // How long until the note goes; nothing while there is none.
  std::optional<Clock::duration> UntilGone(Clock::time_point now) const;
  // True once, when the note has had its time: the title is then to be
  // put back.
  bool Expire(Clock::time_point now);

 private:
  std::optional<Clock::time_point> until_;
};

}  // namespace qvs
