#pragma once

namespace qvs {

// Makes standard output and error reach the console the program was
// started from, so the final text screen and error lines show there. A
// terminal program has it already; a Windows program built for the
// windowed subsystem gets no console of its own and must attach to its
// parent's. Output already sent to a file or pipe stays there; without a
// console to attach to, it goes to the null device.
void UseParentConsole();

}  // namespace qvs
