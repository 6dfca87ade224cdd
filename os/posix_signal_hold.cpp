#include <pthread.h>
#include <signal.h>

#include <initializer_list>
#include <string>

#include "os/signal_hold.h"

namespace qvs {

struct SignalHold::SavedMask {
  sigset_t mask;
};

SignalHold::SignalHold() : before_(std::make_unique<SavedMask>()) {
  sigset_t all;
  sigfillset(&all);
  // Faults of the program's own making are not sent from outside; held,
  // they would still kill it, only without a sanitizer's report. SIGKILL
  // and SIGSTOP cannot be held at all.
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&all, fault);
  pthread_sigmask(SIG_BLOCK, &all, &before_->mask);
}

SignalHold::~SignalHold() { pthread_sigmask(SIG_SETMASK, &before_->mask, nullptr); }

int SignalHold::PendingStop() const {
  sigset_t pending;
  if (sigpending(&pending) != 0) return 0;
  for (int stop : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
    if (!sigismember(&pending, stop)) continue;
    struct sigaction now {};
    if (sigaction(stop, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    return stop;
  }
  return 0;
}

std::string SignalName(int signal_number) {
  // The ones PendingStop reports; not every C library can name signals.
  static constexpr struct {
    int number;
    const char* name;
  } kNames[] = {{SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"},
                {SIGTERM, "SIGTERM"}, {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"},
                {SIGALRM, "SIGALRM"}, {SIGPIPE, "SIGPIPE"}};
  for (const auto& known : kNames)
    if (known.number == signal_number) return known.name;
  return "signal " + std::to_string(signal_number);
}

}  // namespace qvs
