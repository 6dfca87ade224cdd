#pragma once
// SDL's keys in the host's own terms: a key by its place and meaning.
#include <SDL.h>

#include "hosts/common/key_map.h"

namespace qvs {

KeyPress PressOf(const SDL_Keysym& keysym);

}  // namespace qvs
