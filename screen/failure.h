#pragma once
// The two ways control leaves the program early, kept apart on purpose:
// a Failure is a failed operation and always ends in ErrorExit, while a
// HostStop means the outside world went away (window closed, signal,
// script ran out) and must never be mistaken for a failure.
#include <stdexcept>
#include <string>

namespace qvs {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Deliberately not derived from std::exception, so no handler meant for
// failures can catch it by accident.
struct HostStop {
  enum class Reason { WindowClosed, Signal, InputExhausted };
  Reason reason;
};

}  // namespace qvs
