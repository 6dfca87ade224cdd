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
  if (!asked_) return;
  if (!pc.status.file_saved) {
    // Nothing left unsaved, nothing saved: the save failed, and its
    // failure end is the user's to answer.
    if (!pc.status.unsaved_changes) asked_ = false;
    return;
  }
  if (!saved_at_) saved_at_ = now;
  if (now - *saved_at_ < kSavedShownFor) return;
  pc.keyboard.Push(Key::Char('\r'));
  asked_ = false;
  saved_at_.reset();
}

std::optional<SaveAndQuit::Clock::duration> SaveAndQuit::UntilDue(Clock::time_point now) const {
  // Before the save has ended, the poll that sees it comes by itself:
  // the saved screen waits for its key.
  if (!asked_ || !saved_at_) return std::nullopt;
  return std::max(Clock::duration::zero(), *saved_at_ + kSavedShownFor - now);
}

}  // namespace qvs
