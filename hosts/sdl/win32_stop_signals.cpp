// Windows' counterparts of the terminal signals: Ctrl+C, Ctrl+Break and
// closing the console window ask the program to stop at its next poll.
#include <windows.h>

#include <atomic>

#include "hosts/sdl/stop_signals.h"

namespace qvs {

namespace {

// The console calls its handler on a thread of its own, which can reach
// nothing but a global; this flag is the one piece of state that lives here.
std::atomic<bool> stop_signal{false};

BOOL WINAPI RaiseStopFlag(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      stop_signal = true;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      stop_signal = true;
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

void InstallStopSignalHandlers() { SetConsoleCtrlHandler(RaiseStopFlag, TRUE); }

bool StopSignalReceived() { return stop_signal; }

}  // namespace qvs
