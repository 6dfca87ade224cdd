#pragma once
// SDL's input in the host's own terms: a key by its place and meaning,
// a mouse button as the PC's button bit.
#include <SDL.h>

#include "hosts/common/key_map.h"

namespace qvs {

KeyPress PressOf(const SDL_Keysym& keysym);

// 0 for a button the PC's mouse does not have.
int ButtonBit(Uint8 sdl_button);

}  // namespace qvs
