#include "hosts/sdl/save_and_quit.h"

#include <algorithm>

namespace qvs {

void SaveAndQuit::Begin(Pc& pc) {
  // Only the S: nothing typed before it may reach the editor after it.
  pc.keyboard.Clear();
  pc.keyboard.Push(Key::Char('S'));
  asked_ = true;
}

void SaveAndQuit::Follow(Pc& pc, Clock::time_point now) {
  if (!asked_ || !pc.status.file_saved) return;
  if (!saved_at_) saved_at_ = now;
  if (now - *saved_at_ < kSavedShownFor) return;
  pc.keyboard.Push(Key::Char('\r'));
  asked_ = false;
  saved_at_.reset();
}

std::optional<SaveAndQuit::Clock::duration> SaveAndQuit::UntilDue(Clock::time_point now) const {
  if (!asked_) return std::nullopt;
  // Before the save has ended, the poll that sees it comes by itself.
  if (!saved_at_) return std::chrono::milliseconds(50);
  return std::max(Clock::duration::zero(), *saved_at_ + kSavedShownFor - now);
}

}  // namespace qvs
