#include "hosts/sdl/x11_wakeup_errors.h"

#if __has_include(<X11/Xlib.h>)
#include <dlfcn.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace qvs {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

// Xlib's error handler takes no user data, so the handler it chains to
// can live nowhere but here. Set once, before SDL starts.
ErrorHandler handler_before = nullptr;

int DropStaleWakeup(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return handler_before ? handler_before(display, error) : 0;
}

}  // namespace

void IgnoreStaleWakeupErrors() {
  // The same libX11 that SDL loads for itself, by its soname.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
  if (!xlib) return;  // no Xlib: SDL cannot use X11 either
  auto set_handler =
      reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
  if (!set_handler) return;
  ErrorHandler before = set_handler(DropStaleWakeup);
  if (before != DropStaleWakeup) handler_before = before;
}

}  // namespace qvs

#else

namespace qvs {
void IgnoreStaleWakeupErrors() {}
}  // namespace qvs

#endif
