#include "hosts/sdl/stop_signals.h"

#include <signal.h>

#include <csignal>

namespace qvs {

namespace {

// A signal handler can reach nothing but a global; this flag is the one
// piece of state that has to live here.
volatile std::sig_atomic_t stop_signal = 0;

void RaiseStopFlag(int) { stop_signal = 1; }

}  // namespace

void InstallStopSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = RaiseStopFlag;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignalReceived() { return stop_signal != 0; }

}  // namespace qvs
