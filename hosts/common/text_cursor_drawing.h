#pragma once
// The VGA text cursor drawn into the window's picture, on top of the text
// screen and under the pointer. Kept out of the screen picture itself, so
// the window's screen and the scripted host's pictures stay comparable.
#include "pc/text_cursor.h"
#include "hosts/common/frame.h"

namespace qvs {

// Where the underline lies in the frame, which is the text screen itself:
// the cell's two bottom scan lines. Empty for a cell off the screen.
PixelRect TextCursorRect(const TextCursor& cursor);

// The underline in the cell's colour.
void DrawTextCursor(Frame& frame, const TextCursor& cursor);

}  // namespace qvs
