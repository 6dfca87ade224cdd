/*
 * Wraps a program's run in shared setup and error handling, and gives the exit statuses for ends
 * and stops. The standard descriptors come first, then console and stream modes; arguments are
 * read inside the try, so a standard exception there ends like one from run, in a message and
 * status 1.
 */
#include "hosts/common/program_main.h"

#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>

#include "hosts/common/end_report.h"
#include "os/arguments.h"
#include "os/parent_console.h"
#include "os/standard_streams.h"

namespace qvs {

int ProgramMain(std::string_view name, int argc, char** argv, const MainSetup& setup,
                const std::function<int(const MainStart&)>& run) {
  // Before anything opens a file, so none of them takes the number of a
  // closed standard descriptor.
  MainStart start;
  start.standard = OpenClosedStandardDescriptors();
  if (!start.standard.usable) return 1;
  if (setup.parent_console) UseParentConsole();
  if (setup.binary_streams) UseBinaryStandardStreams();
  try {
    start.arguments = Utf8Arguments(argc, argv);
    return run(start);
  } catch (const std::bad_alloc&) {
    // Whatever held the memory is gone by now; still, no allocation here.
    static constexpr char kMessage[] = ": out of memory\n";
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, name.data(), name.size());
    ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    return 1;
  } catch (const std::exception& e) {
    std::cerr << name << ": " << e.what() << "\n";
    return 1;
  }
}

int StatusOfEnd(EndKind end) { return StatusRowOf(end).window; }

int StatusOfStop(const HostStop& stop, int signal_number) {
  if (stop.reason != HostStop::Reason::Signal) return 0;
  // Signal 15, for example, gives 143.
  return signal_number > 0 ? 128 + signal_number : 1;
}

bool WriteEndReport(std::string_view name, const Pc& pc, std::ostream& out) {
  // In graphics mode there are no text rows to leave behind, and that counts as success.
  if (pc.mode != ScreenMode::Text) return true;
  // Flushed before the stream is tested, because a write error may show only when buffered text
  // goes out.
  out << EndReport(pc.text) << std::flush;
  if (out) return true;
  std::cerr << name << ": cannot write the last screen to standard output\n";
  return false;
}

}  // namespace qvs
