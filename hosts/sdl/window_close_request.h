#pragma once
// A request to close the window (its close button, the desktop's quit)
// and how it is answered: at once over a saved galaxy, else by the close
// question, which a stop signal cuts short.
#include <functional>
#include <optional>
#include <utility>

#include <SDL.h>

#include "pc/host_stop.h"

namespace qvs {

class WindowCloseRequest {
 public:
  void Ask() { asked_ = true; }
  bool Asked() const { return asked_; }

  // Answers the request: how the program is to stop, or nothing when the
  // window stays (the user keeps editing, or no box can ask, or Save and
  // quit, offered where `can_save`, was chosen: then SaveAsked()). While
  // the question is open, `keep_window_alive` runs again and again.
  std::optional<HostStop::Reason> Answer(bool unsaved_changes, bool can_save, SDL_Window* parent,
                                         const std::function<void()>& keep_window_alive);
  // True once after Save and quit was chosen.
  bool TakeSaveAsked() { return std::exchange(save_asked_, false); }

 private:
  bool asked_ = false;
  bool told_no_question_ = false;
  bool save_asked_ = false;
};

}  // namespace qvs
