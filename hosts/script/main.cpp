// qvsedit-run: runs the program on a script of keys and mouse steps and
// reports how it ended and what the screen shows.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/cli/option_parser.h"
#include "hosts/common/program_main.h"
#include "hosts/script/report_output.h"
#include "hosts/script/script_file.h"
#include "hosts/script/script_host.h"
#include "os/arguments.h"
#include "os/standard_streams.h"
#include "base/version.h"

namespace {

// Shown with a refused command line and again at the head of --help.
constexpr const char* kUsage =
    "usage: qvsedit-run [--dir DIR] [--no-vga] [--no-backup] [--png FILE] [--status] SCRIPT  "
    "(SCRIPT - reads standard input)";

// The statuses listed here have to agree with StatusOfEnd in run_script.cpp and with
// kStatusScriptRefused.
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
  std::cerr << qvs::UsageMessage("qvsedit-run", why, kUsage);
  return qvs::kStatusScriptRefused;
}

// Takes one run from the command line to the exit status: options, script, run, report. A step
// that fails before the run prints its reason to standard error and returns at once. Help, version
// and report go through out, so text that cannot be written ends in status 1.
int Run(const std::vector<std::string>& arguments, const qvs::ReportOutput& out) {
  // true marks an option that is followed by a value.
  static constexpr qvs::KnownOption kOptions[] = {
      {"--dir", true}, {"--png", true}, {"--no-vga"}, {"--no-backup"}, {"--status"}};
  const qvs::ParsedOptions parsed = qvs::ParseOptions(arguments, kOptions);
  if (parsed.action == qvs::ParsedOptions::Action::Help ||
      parsed.action == qvs::ParsedOptions::Action::Version) {
    const bool help = parsed.action == qvs::ParsedOptions::Action::Help;
    std::string why;
    if (out.Write(help ? std::string(kUsage) + "\n" + kHelp
                       : std::string("qvsedit-run ") + qvs::kVersion + "\n",
                  &why))
      return 0;
    std::cerr << "qvsedit-run: cannot write the " << (help ? "help" : "version") << ": " << why
              << "\n";
    return 1;
  }
  if (parsed.action == qvs::ParsedOptions::Action::Usage) return BadOptions(parsed.problem);
  qvs::RunOptions options;
  // Has RunScript print a message to standard error when a signal stops the program after a save.
  options.tell_stop_after_save = true;
  for (const auto& [name, value] : parsed.options) {
    if (name == "--dir") {
      options.dir = qvs::PathFromUtf8(value);
    } else if (name == "--png") {
      options.png = qvs::PathFromUtf8(value);
    } else if (name == "--no-vga") {
      options.vga = false;
    } else if (name == "--no-backup") {
      options.backup = false;
    } else {
      // Stands for --status, the one name in kOptions not tested above; a new option needs its own
      // branch before this one.
      options.status_tells_end = true;
    }
  }
  if (parsed.operands.size() > 1) return BadOptions("one script only");
  std::optional<std::string> script_path;
  if (!parsed.operands.empty()) script_path = parsed.operands.front();
  if (!script_path) return BadOptions("no script given");

  // Holds one of three things: a script that could not be read (status 1), one that was refused
  // (kStatusScriptRefused), or the parsed Script. The first two return below, so the std::get
  // further down finds a Script.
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
  // A run refused before its end has an empty report; then just its error is printed.
  if (!result.report.empty()) {
    std::string why;
    if (!out.Write(result.report, &why)) {
      // Earlier errors keep their place and the new one goes on a line of its own. Status 1
      // replaces even the status that --status asked for, so a run that quit normally but lost its
      // report does not end in 0.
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
  return qvs::ProgramMain("qvsedit-run", argc, argv, {}, [](const qvs::MainStart& start) {
    // The report goes to standard output only if it was open at the start.
    const qvs::ReportOutput out(start.standard.was_closed[1]);
    // A reader gone away is a report not written, told by the status.
    qvs::IgnoreBrokenPipes();
    return Run(start.arguments, out);
  });
}
