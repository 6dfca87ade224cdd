// Windows' counterparts of the terminal signals: Ctrl+C, Ctrl+Break and
// closing the console window ask the program to stop at its next poll,
// and the process then ends with the status a POSIX shell would give for
// the matching signal. The console calls the handler on a thread of its
// own; it sets an event, on which the watcher waits to wake the host.
#include <windows.h>

#include <atomic>
#include <csignal>
#include <utility>

#include "os/stop_signals.h"

namespace qvs {

namespace {

// As numbered on POSIX, where Windows' C runtime has no name for them.
constexpr int kHangUp = 1;
constexpr int kTerminate = 15;

// A console handler can reach nothing but globals: the stop's number (the
// first one counts), the event that wakes the watcher, and the one that
// ends it.
std::atomic<int> stop_signal{0};
HANDLE stop_event = nullptr;
HANDLE watcher_ends = nullptr;

void Note(int signal_number) {
  int none = 0;
  stop_signal.compare_exchange_strong(none, signal_number);
  if (stop_event) SetEvent(stop_event);
}

BOOL WINAPI NoteStopEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      Note(SIGINT);
      return TRUE;
    case CTRL_BREAK_EVENT:
      Note(SIGBREAK);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      Note(event == CTRL_CLOSE_EVENT ? kHangUp : kTerminate);
      // Returning would end the process at once, maybe in the middle of a
      // save; waiting here lets the main thread reach its next poll and
      // end by itself, which ends this thread too.
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void InstallStopSignalHandlers() {
  // Auto-reset: each stop wakes the watcher once.
  if (!stop_event) stop_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!watcher_ends) watcher_ends = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetConsoleCtrlHandler(NoteStopEvent, TRUE);
}

bool StopSignalReceived() { return stop_signal != 0; }

int StopSignalNumber() { return stop_signal; }

StopSignalWatcher::StopSignalWatcher(std::function<void()> on_signal) {
  if (!stop_event || !watcher_ends) return;  // the host still sees the flag at its polls
  thread_ = std::thread([on_signal = std::move(on_signal)] {
    const HANDLE events[2] = {stop_event, watcher_ends};
    // A stop and the end at once: the stop first (the lower index wins).
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) on_signal();
  });
}

StopSignalWatcher::~StopSignalWatcher() {
  if (!thread_.joinable()) return;
  SetEvent(watcher_ends);
  thread_.join();
}

}  // namespace qvs
