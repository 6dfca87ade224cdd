#pragma once
// A program started with standard input, output or error closed (as some
// launchers and session managers do) hands those numbers to the next files
// it opens: the save file could become descriptor 2 and take in whatever a
// library complains about, and the end-of-run text could go into the X
// server's socket. Each of the three programs calls this first thing.
namespace qvs {

// Opens /dev/null onto each of descriptors 0, 1 and 2 that is closed.
// False when even that fails; the program should then end at once.
bool OpenClosedStandardDescriptors();

}  // namespace qvs
