#pragma once
// Ctrl+C, SIGTERM and SIGHUP (the terminal closed) ask the program to stop
// at its next poll, just as closing the window does; the process then ends
// with the shell's status for that signal. The host sleeps on its event
// queue with no timeout when nothing is due, so a signal must also wake
// it: the handler writes to a pipe, and a watcher thread turns each
// signal into a call the host uses to post an event.
#include <functional>
#include <thread>

namespace qvs {

// Installs the handlers; they only note the signal and write to the pipe.
// SIGPIPE is ignored: a failed write to standard output is then just an
// error.
void InstallStopSignalHandlers();
bool StopSignalReceived();
// The signal that asked for the stop, or 0.
int StopSignalNumber();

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
