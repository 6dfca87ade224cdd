#pragma once

namespace qvs {

// SDL 2 wakes its own event wait by sending a message to the window over a
// second X connection. When the program ends right after such a wake-up,
// the window can be gone before the X server carries the message out; the
// server's BadWindow answer then reaches Xlib's default error handler as
// SDL shuts down, and that handler exits with status 1 — a normal end
// (Q, S, a closed window) reported as a failure. Called before SDL_Init,
// this drops that one error and leaves every other X error to the handler
// it replaces. Does nothing where there is no Xlib.
void IgnoreStaleWakeupErrors();

}  // namespace qvs
