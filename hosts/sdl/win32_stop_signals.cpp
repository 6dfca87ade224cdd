// Windows' counterparts of the terminal signals: Ctrl+C, Ctrl+Break and
// closing the console window ask the program to stop at its next poll,
// and the process then ends with the status a POSIX shell would give for
// the matching signal.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "hosts/sdl/stop_signals.h"

namespace qvs {

namespace {

// As numbered on POSIX, where Windows' C runtime has no name for them.
constexpr int kHangUp = 1;
constexpr int kTerminate = 15;

// The console calls its handler on a thread of its own, which can reach
// nothing but a global; this number is the one piece of state that lives
// here. The first event counts.
std::atomic<int> stop_signal{0};

void Note(int signal_number) {
  int none = 0;
  stop_signal.compare_exchange_strong(none, signal_number);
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

void InstallStopSignalHandlers() { SetConsoleCtrlHandler(NoteStopEvent, TRUE); }

bool StopSignalReceived() { return stop_signal != 0; }

int StopSignalNumber() { return stop_signal; }

}  // namespace qvs
