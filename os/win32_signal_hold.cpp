#include <string>

#include "os/signal_hold.h"

// No POSIX signals to hold there; a console's Ctrl+C reaches the program
// only through the host.
namespace qvs {
struct SignalHold::SavedMask {};
SignalHold::SignalHold() = default;
SignalHold::~SignalHold() = default;
int SignalHold::PendingStop() const { return 0; }
std::string SignalName(int signal_number) { return "signal " + std::to_string(signal_number); }
}  // namespace qvs
