#pragma once
// The window sleeps on its event queue with no timeout when nothing is
// due, so a stop signal must wake it: while this lives, each one posts an
// event of its own. Needs InstallStopSignalHandlers and SDL's video first.
#include <memory>

#include "os/stop_signals.h"

namespace qvs {

class SignalWakeup {
 public:
  SignalWakeup();

 private:
  std::unique_ptr<StopSignalWatcher> watcher_;
};

}  // namespace qvs
