#pragma once
// Ctrl+C, SIGTERM and SIGHUP (the terminal closed) ask the program to stop
// at its next poll, just as closing the window does; the process then ends
// with the shell's status for that signal.

namespace qvs {

// Installs the handlers; they only note the signal. SIGPIPE is ignored: a
// failed write to standard output is then just an error.
void InstallStopSignalHandlers();
bool StopSignalReceived();
// The signal that asked for the stop, or 0.
int StopSignalNumber();

}  // namespace qvs
