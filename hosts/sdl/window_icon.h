#pragma once
// Gives the window the editor's own icon, embedded in the program.
#include <SDL.h>

namespace qvs {

void SetWindowIcon(SDL_Window* window);

}  // namespace qvs
