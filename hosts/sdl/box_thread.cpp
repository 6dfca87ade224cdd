#include "hosts/sdl/box_thread.h"

#include <chrono>

#include "savegame/signal_hold.h"

#if !defined(_WIN32)
#include <pthread.h>
#include <signal.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#endif

namespace qvs {

namespace {

#if !defined(_WIN32)
// On X11 SDL shows the box from a child process of its own. That child
// must not outlive the program: it takes Ctrl+C as a terminal's process
// group gets it (the asking thread holds signals back; the child does
// not), and on Linux it ends when the thread that asked is gone.
// A fork handler knows no object, so this flag is the one state it reads.
std::atomic<bool> box_starting{false};

void PrepareBoxProcess() {
  if (!box_starting.load()) return;
  for (int stop : {SIGINT, SIGTERM, SIGHUP}) ::signal(stop, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
#if defined(__linux__)
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
}

void InstallForkHandlerOnce() {
  static const bool installed = [] {
    ::pthread_atfork(nullptr, nullptr, PrepareBoxProcess);
    return true;
  }();
  (void)installed;
}
#endif

}  // namespace

BoxThread::BoxThread(std::function<int()> ask) : shared_(std::make_shared<Shared>()) {
#if !defined(_WIN32)
  InstallForkHandlerOnce();
  box_starting.store(true);
#endif
  // Signals are the main thread's to take, as for SDL's own threads: none
  // may reach the process through this one while a save holds them.
  SignalHold no_signals_for_this_thread;
  thread_ = std::thread([shared = shared_, ask = std::move(ask)] { shared->answer.store(ask()); });
}

BoxThread::~BoxThread() {
#if !defined(_WIN32)
  box_starting.store(false);
#endif
  // A box ended from outside (Ctrl+C reaches it too) answers at once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (Answer() == kPending && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (Answer() == kPending) {
    thread_.detach();  // still open: it ends with the process
  } else {
    thread_.join();
  }
}

}  // namespace qvs
