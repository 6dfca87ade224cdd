#include "hosts/sdl/stop_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace qvs {

namespace {

// A signal handler can reach nothing but a global; this one number is the
// one piece of state that has to live here. The first signal counts.
volatile std::sig_atomic_t stop_signal = 0;

void NoteStopSignal(int signal_number) {
  if (stop_signal == 0) stop_signal = signal_number;
}

}  // namespace

void InstallStopSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int stop : {SIGINT, SIGTERM, SIGHUP}) sigaction(stop, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool StopSignalReceived() { return stop_signal != 0; }

int StopSignalNumber() { return stop_signal; }

}  // namespace qvs
