#pragma once
// The questions' colours, the program's own: white on the blue of its
// panel, buttons framed in yellow.
#include <SDL.h>

namespace qvs {

inline constexpr SDL_MessageBoxColorScheme kQuestionColours = {{
    {0x00, 0x00, 0xAA},  // background
    {0xFF, 0xFF, 0xFF},  // text
    {0xFF, 0xFF, 0x55},  // button border
    {0x00, 0x00, 0xAA},  // button background
    {0x55, 0x55, 0xFF},  // button under the pointer
}};

}  // namespace qvs
