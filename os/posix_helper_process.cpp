#include <pthread.h>
#include <signal.h>

#include "os/helper_process.h"
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <atomic>
#include <initializer_list>

namespace qvs {

namespace {

// A fork handler knows no object, so this flag is the one state it reads.
std::atomic<bool> helper_starting{false};

void PrepareHelperProcess() {
  if (!helper_starting.load()) return;
  for (int stop : {SIGINT, SIGTERM, SIGHUP}) ::signal(stop, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
#if defined(__linux__)
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
}

}  // namespace

void HelperProcessesFollowTheProgram(bool on) {
  static const bool installed = [] {
    ::pthread_atfork(nullptr, nullptr, PrepareHelperProcess);
    return true;
  }();
  (void)installed;
  helper_starting.store(on);
}

}  // namespace qvs
