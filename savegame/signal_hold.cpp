#include "savegame/signal_hold.h"

#include <pthread.h>
#include <signal.h>

#include <initializer_list>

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

}  // namespace qvs
