#pragma once
// Save and quit, chosen in the close question: the editor is handed the S
// its loop waits for, and saves with its own screens and messages; once
// the file is saved, its "Hit key to return to DOS." is left in view a
// moment and then answered, and the program ends as after any save. A
// save that fails takes the failure end, which the user answers.
#include <chrono>
#include <optional>

#include "pc/pc.h"

namespace qvs {

class SaveAndQuit {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kSavedShownFor{1500};

  void Begin(Pc& pc);
  // At each poll: the key that ends the saved screen, when it is due.
  void Follow(Pc& pc, Clock::time_point now);
  // How long until that key is due; nothing while nothing is.
  std::optional<Clock::duration> UntilDue(Clock::time_point now) const;

 private:
  bool asked_ = false;
  std::optional<Clock::time_point> saved_at_;
};

}  // namespace qvs
