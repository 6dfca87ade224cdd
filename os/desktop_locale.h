#pragma once
// SDL hands the window's title and typed text to X11 through the C
// library's character set: in the "C" locale the en dash of the title and
// any key beyond ASCII are lost. So the window takes a UTF-8 character set
// (the user's, if it is one, else C.UTF-8) and nothing else of the locale:
// numbers keep C's format, and the single-byte case and class tables of a
// UTF-8 locale are those of C, so the program reads its typed numbers as
// before.

namespace qvs {

void UseUtf8CharacterSet();

}  // namespace qvs
