#pragma once
// Ctrl+C and SIGTERM in the terminal ask the program to stop at its next
// poll, just as closing the window does.

namespace qvs {

// Installs the handlers; they only raise a flag.
void InstallStopSignalHandlers();
bool StopSignalReceived();

}  // namespace qvs
