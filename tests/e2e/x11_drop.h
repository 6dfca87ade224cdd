#pragma once
// Drops a file or folder onto a window as a file manager does, through
// the XDND protocol: enter, position, drop, the path handed over as a
// text/uri-list selection, finished.
#include <string>

#include <X11/Xlib.h>

namespace qvs::test {

// False, with the reason in *why, when the window does not take the drop.
bool DropPath(Display* display, Window target, const std::string& absolute_path, std::string* why);

}  // namespace qvs::test
