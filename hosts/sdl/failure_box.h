#pragma once
// Why the window host failed, said in a message box as well as on
// standard error: a program started from a desktop menu or Explorer has
// nobody reading its standard error.
#include <string>

#include <SDL.h>

#include "hosts/sdl/box_thread.h"

namespace qvs {

inline constexpr const char* kFailureBoxTitle = "QVSEDIT failed";

// The box over `parent` (the program's last screen stays drawn behind
// it), on a thread of its own.
class FailureBox {
 public:
  FailureBox(SDL_Window* parent, const std::string& reason);
  // Shown and closed by the user; never where no box could be shown.
  bool Closed() const { return box_.Answer() == 0; }

 private:
  BoxThread box_;
};

// A warning over `parent` that asks nothing (the program goes on beneath
// it), on a thread of its own.
class WarningBox {
 public:
  WarningBox(SDL_Window* parent, const char* title, const std::string& text);

 private:
  BoxThread box_;
};

// Where there is no window (a start error): the box alone, returning
// once it is closed, at once where no box can be shown.
void ShowFailureAlone(const std::string& reason);
void ShowBoxAlone(Uint32 kind, const char* title, const std::string& text);

}  // namespace qvs
