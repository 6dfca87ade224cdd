#pragma once
// A library may show a dialog from a child process of its own (SDL's
// message box on X11). That child must not outlive the program: it would
// take Ctrl+C as a terminal's process group gets it (the asking thread
// holds signals back; the child does not).

namespace qvs {

// While on, a child process forked by any thread starts with the stop
// signals at their defaults and unblocked and, on Linux, ends when the
// thread that started it is gone. Nothing to do on Windows.
void HelperProcessesFollowTheProgram(bool on);

}  // namespace qvs
