#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <utility>

#include "os/stop_signals.h"

namespace qvs {

namespace {

// A signal handler can reach nothing but globals: the signal's number (the
// first signal counts), and the pipe through which it wakes the watcher
// (the self-pipe pattern).
volatile std::sig_atomic_t stop_signal = 0;
int wake_pipe[2] = {-1, -1};

constexpr char kSignalled = 's', kWatcherEnds = 'q';

void WriteToPipe(char byte) {
  if (wake_pipe[1] < 0) return;
  int saved = errno;
  // Non-blocking: a full pipe already holds a wake-up.
  ssize_t ignored = write(wake_pipe[1], &byte, 1);
  (void)ignored;
  errno = saved;
}

void NoteStopSignal(int signal_number) {
  if (stop_signal == 0) stop_signal = signal_number;
  WriteToPipe(kSignalled);
}

}  // namespace

void InstallStopSignalHandlers() {
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC) == 0) {
    fcntl(wake_pipe[1], F_SETFL, fcntl(wake_pipe[1], F_GETFL) | O_NONBLOCK);
  }
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int stop : {SIGINT, SIGTERM, SIGHUP}) sigaction(stop, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool StopSignalReceived() { return stop_signal != 0; }

int StopSignalNumber() { return stop_signal; }

StopSignalWatcher::StopSignalWatcher(std::function<void()> on_signal) {
  if (wake_pipe[0] < 0) return;  // no pipe: the host still sees the flag at its polls
  thread_ = std::thread([on_signal = std::move(on_signal)] {
    for (;;) {
      char byte = 0;
      ssize_t n = read(wake_pipe[0], &byte, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || byte == kWatcherEnds) return;
      on_signal();
    }
  });
}

StopSignalWatcher::~StopSignalWatcher() {
  if (!thread_.joinable()) return;
  // The pipe is full only while the watcher is still reading it. Should
  // the write fail otherwise, the write end is closed instead: the watcher
  // then reads to the end of the pipe and returns, so the join never waits
  // on a wake-up that cannot come.
  while (write(wake_pipe[1], &kWatcherEnds, 1) < 0) {
    if (errno != EAGAIN && errno != EINTR) {
      close(wake_pipe[1]);
      wake_pipe[1] = -1;
      break;
    }
    std::this_thread::yield();
  }
  thread_.join();
}

}  // namespace qvs
