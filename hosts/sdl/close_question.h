#pragma once
// The question asked when the window is closed over changes not yet
// saved: Discard changes, Keep editing, or, where the editor's S would
// save now, Save and quit, in the desktop's own message box. The box runs on a thread of its own,
// so the window stays drawn behind it and a stop signal still ends the program at once.
#include <SDL.h>

#include "hosts/sdl/box_thread.h"

namespace qvs {

class CloseQuestion {
 public:
  enum class Answer { Pending, Discard, KeepEditing, SaveAndQuit, Unavailable };

  // Shows the box at once, over `parent`; with Save and quit when
  // `offer_save`.
  CloseQuestion(SDL_Window* parent, bool offer_save);

  Answer Current() const;

  static constexpr const char* kTitle = "Unsaved changes";

 private:
  BoxThread box_;
};

}  // namespace qvs
