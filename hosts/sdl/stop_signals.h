#pragma once
// Ctrl+C and SIGTERM in the terminal ask the program to stop at its next
// poll, just as closing the window does. The host sleeps on its event
// queue with no timeout when nothing is due, so a signal must also wake
// it: the handler writes to a pipe, and a watcher thread turns each
// signal into a call the host uses to post an event.
#include <functional>
#include <thread>

namespace qvs {

// Installs the handlers; they only raise a flag and write to the pipe.
void InstallStopSignalHandlers();
bool StopSignalReceived();

// While it lives, calls `on_signal` (on a thread of its own) after each
// stop signal. Needs InstallStopSignalHandlers first; one at a time.
class StopSignalWatcher {
 public:
  explicit StopSignalWatcher(std::function<void()> on_signal);
  ~StopSignalWatcher();
  StopSignalWatcher(const StopSignalWatcher&) = delete;
  StopSignalWatcher& operator=(const StopSignalWatcher&) = delete;

 private:
  std::thread thread_;
};

}  // namespace qvs
