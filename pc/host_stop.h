#pragma once
// The outside world going away (window closed, signal, script ran out).
// Hosts throw it from a poll; it must never be mistaken for a failure of
// the program, so it is deliberately not derived from std::exception and
// no handler meant for failures can catch it by accident.

namespace qvs {

struct HostStop {
  enum class Reason { WindowClosed, Signal, InputExhausted };
  Reason reason;
};

}  // namespace qvs
