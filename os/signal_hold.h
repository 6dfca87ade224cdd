#pragma once
// Holds back every signal that could end the process from outside, for as
// long as it lives: a save must reach the disk whole or not at all, so a
// signal sent meanwhile is delivered only once the last byte is written
// and synced. Held in the calling thread; the signal mask as it was comes
// back at the end of the scope.
#include <memory>
#include <string>

namespace qvs {

class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

  // A signal that arrived meanwhile, is held and will end the process (or
  // ask it to stop) once let through: its number, or 0.
  int PendingStop() const;

 private:
  struct SavedMask;
  std::unique_ptr<SavedMask> before_;
};

// The signal's name as the shell gives it: "SIGTERM".
std::string SignalName(int signal_number);

}  // namespace qvs
