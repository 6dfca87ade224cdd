#pragma once
// The question asked at a save when SAVE7.BAK cannot be made: save
// without a backup, or save nothing (the failure end, as before). In the
// desktop's own message box, on a thread of its own, so the window stays
// drawn behind it.
#include <string>

#include <SDL.h>

#include "hosts/sdl/box_thread.h"

namespace qvs {

class BackupQuestion {
 public:
  enum class Answer { Pending, SaveWithoutBackup, SaveNothing, Unavailable };

  // Shows the box at once, over `parent`, with the reason (`why`).
  BackupQuestion(SDL_Window* parent, const std::string& why);

  Answer Current() const;

  static constexpr const char* kTitle = "No backup can be made";

 private:
  BoxThread box_;
};

}  // namespace qvs
