#pragma once
// Finds the mapped window with a given title anywhere below a window, for
// the tools that drive or watch the editor in an X server.
#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace qvs::x11 {

inline std::optional<Window> FindByTitle(Display* display, Window under, const std::string& title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, children[i], &name) && name != nullptr) {
      if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable)
        found = children[i];
      XFree(name);
    }
    if (!found) found = FindByTitle(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace qvs::x11
