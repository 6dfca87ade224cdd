// qvsedit: the editor in a window of its own.
#include <iostream>
#include <memory>
#include <string>

#include "app/program.h"
#include "base/version.h"
#include "hosts/common/option_parser.h"
#include "hosts/common/program_main.h"
#include "hosts/sdl/command_line.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/sdl_host.h"
#include "os/arguments.h"
#include "os/stop_signals.h"
#include "savegame/file_layer.h"

namespace {

int RunInWindow(const qvs::CommandLine& line) {
  qvs::InstallStopSignalHandlers();
  std::string error;
  std::unique_ptr<qvs::SdlHost> host =
      qvs::SdlHost::Open(qvs::WindowOptions{line.fullscreen, line.scale}, &error);
  if (!host) {
    std::cerr << "qvsedit: " << error << "\n";
    return 1;
  }
  // The current directory, whichever it is when the program opens the
  // file: a folder dropped onto the menu becomes it.
  std::unique_ptr<qvs::FileLayer> files = qvs::MakeDirectoryFileLayer(".");
  qvs::Pc pc(*host);
  qvs::ProgramOptions options;
  options.writes.backup = line.backup;
  // The window shows the program's own screens only; why it failed goes
  // to the terminal, at once.
  options.on_failure = [](const std::string& reason) {
    std::cerr << "qvsedit: " << reason << "\n" << std::flush;
  };
  int status = 0;
  try {
    qvs::EndKind end = qvs::RunProgram(pc, *files, options);
    status = qvs::StatusOfEnd(end);
    // The missing-file line would vanish with the window at once; it
    // stays until the user has seen it. Every other end waits for a key
    // itself, or needs no reading. The program has ended by then, so
    // whatever dismisses the screen (a signal too) leaves its status and
    // its last screen as they are.
    if (end == qvs::EndKind::MissingFile) host->HoldFinalScreen(pc);
  } catch (const qvs::HostStop& stop) {
    // Stopped from outside: the program did not end by itself, so there
    // is no last screen to report.
    return qvs::StatusOfStop(stop, qvs::StopSignalNumber());
  }
  if (!qvs::WriteEndReport("qvsedit", pc, std::cout) && status == 0) status = 1;
  return status;
}

int Run(const qvs::MainStart& start) {
  qvs::CommandLine line = qvs::ParseCommandLine(start.arguments);
  switch (line.action) {
    case qvs::CommandLine::Action::Help:
      std::cout << qvs::HelpText();
      return 0;
    case qvs::CommandLine::Action::Version:
      std::cout << "qvsedit " << qvs::kVersion << "\n";
      return 0;
    case qvs::CommandLine::Action::Usage:
      std::cerr << qvs::UsageMessage("qvsedit", line.problem, qvs::UsageLine());
      return 2;
    case qvs::CommandLine::Action::Run:
      break;
  }
  if (line.target) {
    // The program sees only its current directory: the game folder becomes it.
    std::string why;
    auto folder = qvs::GameFolderFor(qvs::PathFromUtf8(*line.target), &why);
    if (!folder || !qvs::EnterGameFolder(*folder, &why)) {
      std::cerr << qvs::UsageMessage("qvsedit", why, qvs::UsageLine());
      return 2;
    }
  }
  return RunInWindow(line);
}

}  // namespace

int main(int argc, char** argv) {
  return qvs::ProgramMain("qvsedit", argc, argv, {.parent_console = true}, Run);
}
