#include "hosts/sdl/window_close_request.h"

#include <iostream>

#include "hosts/sdl/close_question.h"
#include "os/stop_signals.h"

namespace qvs {

std::optional<HostStop::Reason> WindowCloseRequest::Answer(
    bool unsaved_changes, bool can_save, SDL_Window* parent,
    const std::function<void()>& keep_window_alive) {
  asked_ = false;
  // Nothing unsaved: the window closes at once, as it always did.
  if (!unsaved_changes) return HostStop::Reason::WindowClosed;
  CloseQuestion question(parent, can_save);
  for (;;) {
    switch (question.Current()) {
      case CloseQuestion::Answer::Discard:
        return HostStop::Reason::WindowClosed;
      case CloseQuestion::Answer::KeepEditing:
        return std::nullopt;
      case CloseQuestion::Answer::SaveAndQuit:
        save_asked_ = true;
        return std::nullopt;
      case CloseQuestion::Answer::Unavailable:
        if (!told_no_question_) {
          std::cerr << "qvsedit: the galaxy has unsaved changes and no message box can ask "
                       "about them; the window stays open: type S to save them, Q to quit "
                       "without saving\n";
          told_no_question_ = true;
        }
        return std::nullopt;
      case CloseQuestion::Answer::Pending:
        break;
    }
    // A signal still ends the program at once; the box goes with it.
    if (StopSignalReceived()) return HostStop::Reason::Signal;
    keep_window_alive();
  }
}

}  // namespace qvs
