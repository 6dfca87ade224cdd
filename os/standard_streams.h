#pragma once

namespace qvs {

// Standard input, output and error carry bytes as they are: no line-end
// translation (Windows' C runtime turns "\n" into "\r\n" and stops reading
// at Ctrl+Z by default), so reports and scripts are the same bytes on
// every system.
void UseBinaryStandardStreams();

// A reader gone away is a write that fails, told by the program, not a
// signal that ends it. (Windows has no such signal: the write just fails.)
void IgnoreBrokenPipes();

}  // namespace qvs
