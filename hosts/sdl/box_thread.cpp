#include "hosts/sdl/box_thread.h"

#include <chrono>

#include "os/helper_process.h"
#include "os/signal_hold.h"

namespace qvs {

BoxThread::BoxThread(std::function<int()> ask) : shared_(std::make_shared<Shared>()) {
  // On X11 SDL shows the box from a child process of its own.
  HelperProcessesFollowTheProgram(true);
  // Signals are the main thread's to take, as for SDL's own threads: none
  // may reach the process through this one while a save holds them.
  SignalHold no_signals_for_this_thread;
  thread_ = std::thread([shared = shared_, ask = std::move(ask)] { shared->answer.store(ask()); });
}

BoxThread::~BoxThread() {
  HelperProcessesFollowTheProgram(false);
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
