#pragma once
// A program started with standard input, output or error closed (as some
// launchers and session managers do) hands those numbers to the next files
// it opens: the save file could become descriptor 2 and take in whatever a
// library complains about, and the end-of-run text could go into the X
// server's socket. Each of the three programs calls this first thing.
namespace qvs {

struct StandardDescriptors {
  bool usable = true;  // false when even /dev/null could not be opened
  // Which of 0, 1 and 2 were closed at the start (each now /dev/null).
  bool was_closed[3] = {false, false, false};
};

// Opens /dev/null onto each of descriptors 0, 1 and 2 that is closed.
// When that fails (not `usable`), the program should end at once.
StandardDescriptors OpenClosedStandardDescriptors();

}  // namespace qvs
