#pragma once
// A message box on a thread of its own: the window stays drawn behind it
// and a stop signal still ends the program at once.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace qvs {

class BoxThread {
 public:
  // Calls `ask` at once on the new thread; it shows the box and returns
  // the answer (anything but kPending).
  explicit BoxThread(std::function<int()> ask);
  // Once answered the box is gone. Left unanswered (the program stops
  // meanwhile), the box goes with the process.
  ~BoxThread();
  BoxThread(const BoxThread&) = delete;
  BoxThread& operator=(const BoxThread&) = delete;

  static constexpr int kPending = -1000;
  // kPending until the box is answered.
  int Answer() const { return shared_->answer.load(); }

 private:
  struct Shared {
    std::atomic<int> answer{kPending};
  };
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace qvs
