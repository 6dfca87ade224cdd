#pragma once
// The question asked when the window is closed over changes not yet
// saved: Discard changes or Keep editing, in the desktop's own message
// box. The box runs on a thread of its own, so the window stays drawn
// behind it and a stop signal still ends the program at once.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <thread>

namespace qvs {

class CloseQuestion {
 public:
  enum class Answer { Pending, Discard, KeepEditing, Unavailable };

  // Shows the box at once, over `parent`.
  explicit CloseQuestion(SDL_Window* parent);
  // Once answered the box is gone. Left unanswered (the program stops
  // meanwhile), the box goes with the process.
  ~CloseQuestion();
  CloseQuestion(const CloseQuestion&) = delete;
  CloseQuestion& operator=(const CloseQuestion&) = delete;

  Answer Current() const { return shared_->answer.load(); }

  static constexpr const char* kTitle = "Unsaved changes";

 private:
  struct Shared {
    std::atomic<Answer> answer{Answer::Pending};
  };
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace qvs
