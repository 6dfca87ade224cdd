// Ctrl+C in the console the window program runs from reaches it as a stop
// request at its next poll, not as the end of the process, and is told
// apart as SIGINT is on POSIX.
#include <windows.h>

#include <atomic>
#include <csignal>

#include <gtest/gtest.h>

#include "os/stop_signals.h"

namespace qvs::test {
namespace {

bool WaitForStop() {
  for (int i = 0; i < 200 && !StopSignalReceived(); ++i) Sleep(10);
  return StopSignalReceived();
}

TEST(Win32StopSignals, CtrlCRaisesTheStopFlagWakesTheWatcherAndLeavesTheProcessRunning) {
  // A console of its own, so the event reaches no other program.
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  InstallStopSignalHandlers();
  EXPECT_FALSE(StopSignalReceived());
  std::atomic<int> woken{0};
  {
    StopSignalWatcher watcher([&] { ++woken; });
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    EXPECT_TRUE(WaitForStop());
    for (int i = 0; i < 200 && woken == 0; ++i) Sleep(10);
  }  // and it ends when asked to, woken or not
  EXPECT_EQ(woken, 1);
  // The status a shell gives for SIGINT: 128 + 2.
  EXPECT_EQ(StopSignalNumber(), SIGINT);
  FreeConsole();
}

}  // namespace
}  // namespace qvs::test
