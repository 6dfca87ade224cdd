#pragma once
// Finds the mapped window with a given title anywhere below a window, for
// the tools that drive or watch the editor in an X server.
#include <optional>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qvs::x11 {

// The window's title as the desktop shows it: _NET_WM_NAME (UTF-8), else
// WM_NAME; nothing for a window without one.
inline std::optional<std::string> TitleOf(Display* display, Window window) {
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    std::optional<std::string> title;
    if (type == utf8 && format == 8) title = std::string(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (title) return title;
  }
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || name == nullptr) return std::nullopt;
  std::string title = name;
  XFree(name);
  return title;
}

// The editor's window is titled "QVSEDIT – <folder>": asked for "QVSEDIT",
// that title matches as well as the bare name.
inline bool TitleMatches(const std::string& actual, const std::string& wanted) {
  return actual == wanted || actual.rfind(wanted + " \xE2\x80\x93 ", 0) == 0;
}

// The first mapped window below `under` whose title `matches` accepts.
template <typename Matches>
std::optional<Window> FindWindowWhere(Display* display, Window under, const Matches& matches) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    auto name = TitleOf(display, children[i]);
    if (name && matches(*name) && XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable)
      found = children[i];
    if (!found) found = FindWindowWhere(display, children[i], matches);
  }
  if (children != nullptr) XFree(children);
  return found;
}

inline std::optional<Window> FindByTitle(Display* display, Window under, const std::string& title) {
  return FindWindowWhere(display, under,
                         [&](const std::string& name) { return TitleMatches(name, title); });
}

}  // namespace qvs::x11
