// qvsedit-run: runs the program on a script of keys and mouse steps and
// reports how it ended and what the screen shows.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/common/arguments.h"
#include "hosts/common/standard_descriptors.h"
#include "hosts/common/standard_streams.h"
#include "hosts/script/report_output.h"
#include "hosts/script/script_file.h"
#include "hosts/script/script_host.h"

namespace {

constexpr const char* kUsage =
    "usage: qvsedit-run [--dir DIR] [--no-vga] [--no-backup] [--png FILE] [--status] SCRIPT  "
    "(SCRIPT - reads standard input)";
constexpr const char* kVersion = "qvsedit-run 1.0.0\n";

constexpr const char* kHelp =
    "Runs qvsedit on a script of keys and mouse steps, in virtual time, and prints\n"
    "how the program ended and what its screen shows.\n"
    "  --dir DIR   the game's directory, the one holding SAVE7.GAM (default: .)\n"
    "  --no-vga    a display adapter without the 640x480, 16-colour mode\n"
    "  --no-backup write without first copying SAVE7.GAM to SAVE7.BAK\n"
    "  --png FILE  also write the final screen as a PNG picture\n"
    "  --status    the exit status tells the end: 0 quit, 1 error,\n"
    "              3 missing file, 4 input exhausted\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "The script language is described in qvsedit-run(6).\n"
    "Exit status: 0 the run is reported, 1 it failed (a message says why),\n"
    "2 the script was refused (the message names the line) or the command\n"
    "line is wrong.\n";

// A command line it cannot make sense of is refused like a script it
// cannot read.
int BadOptions(const std::string& why) {
  std::cerr << "qvsedit-run: " << why << "\n" << kUsage << "\n";
  return qvs::kStatusScriptRefused;
}

int Run(int argc, char** argv, const qvs::ReportOutput& out) {
  qvs::RunOptions options;
  options.tell_stop_after_save = true;
  std::optional<std::string> script_path;
  const std::vector<std::string> args = qvs::Utf8Arguments(argc, argv);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--dir" || arg == "--png") {
      if (i + 1 >= args.size()) return BadOptions(std::string(arg) + " needs a value");
      if (arg == "--dir") {
        options.dir = qvs::PathFromUtf8(args[++i]);
      } else {
        options.png = qvs::PathFromUtf8(args[++i]);
      }
    } else if (arg == "--no-vga") {
      options.vga = false;
    } else if (arg == "--no-backup") {
      options.backup = false;
    } else if (arg == "--status") {
      options.status_tells_end = true;
    } else if (arg == "--help" || arg == "--version") {
      std::string why;
      if (out.Write(arg == "--help" ? std::string(kUsage) + "\n" + kHelp : kVersion, &why)) return 0;
      std::cerr << "qvsedit-run: cannot write the " << arg.substr(2) << ": " << why << "\n";
      return 1;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return BadOptions("unknown option " + qvs::Printable(arg));
    } else if (script_path) {
      return BadOptions("one script only");
    } else {
      script_path = std::string(arg);
    }
  }
  if (!script_path) return BadOptions("no script given");

  qvs::ScriptFileResult read = qvs::ReadScriptFile(*script_path);
  if (const auto* unreadable = std::get_if<qvs::ScriptUnreadable>(&read)) {
    std::cerr << "qvsedit-run: cannot read script " << qvs::Printable(*script_path) << ": "
              << unreadable->why << "\n";
    return 1;
  }
  if (const auto* refused = std::get_if<qvs::ScriptError>(&read)) {
    std::cerr << refused->Message() << "\n";
    return qvs::kStatusScriptRefused;
  }

  qvs::RunResult result = qvs::RunScript(std::move(std::get<qvs::Script>(read)), options);
  int status = result.exit_status;
  if (!result.report.empty()) {
    std::string why;
    if (!out.Write(result.report, &why)) {
      if (!result.error.empty()) result.error += '\n';
      result.error += "qvsedit-run: cannot write the report: " + why;
      status = 1;
    }
  }
  if (!result.error.empty()) std::cerr << result.error << "\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file, so none of them takes the number of a
  // closed standard descriptor (and the report, a closed stdout's).
  const qvs::StandardDescriptors standard = qvs::OpenClosedStandardDescriptors();
  if (!standard.usable) return 1;
  const qvs::ReportOutput out(standard.was_closed[1]);
  qvs::UseBinaryStandardStreams();
  // A reader gone away is a report not written, told by the status.
  // (Windows has no SIGPIPE: there the write just fails.)
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  try {
    return Run(argc, argv, out);
  } catch (const std::bad_alloc&) {
    // Whatever held the memory is gone by now; still, no allocation here.
    static constexpr char kMessage[] = "qvsedit-run: out of memory\n";
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    return 1;
  }
}
