#pragma once
// Where every program's main hands over once it has built its host: the
// standard descriptors made safe, the arguments read as UTF-8, then the
// program run; a failure that escapes it ends in a message and status 1,
// never an abort. The statuses of the ends and stops, and the end report,
// are told the same way by every host that shows them.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host_stop.h"
#include "pc/pc.h"
#include "os/standard_descriptors.h"
#include "base/ends.h"

namespace qvs {

struct MainStart {
  std::vector<std::string> arguments;  // after the program's name, UTF-8
  StandardDescriptors standard;        // which of them were closed
};

struct MainSetup {
  // A windowed Windows program takes its parent's console first.
  bool parent_console = false;
  // Reports and scripts as bytes, with no line-end translation.
  bool binary_streams = true;
};

// Runs `run` and returns its status; 1 when the standard descriptors
// cannot be made safe, or when anything escapes `run` ("NAME: what").
int ProgramMain(std::string_view name, int argc, char** argv, const MainSetup& setup,
                const std::function<int(const MainStart&)>& run);

// The window's status for a program's end (kStatusTable).
int StatusOfEnd(EndKind end);

// A stop from outside, with nothing written: a signal ends with the
// shell's status for it (128 + its number; 1 when unknown), any other stop
// is a normal end.
int StatusOfStop(const HostStop& stop, int signal_number);

// On the text screen, its rows stay in view after the program as the DOS
// screen would keep them. False (and a line on standard error) when they
// cannot be written.
bool WriteEndReport(std::string_view name, const Pc& pc, std::ostream& out);

}  // namespace qvs
