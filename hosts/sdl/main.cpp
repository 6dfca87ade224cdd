// qvsedit: the editor in a window of its own.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "hosts/common/arguments.h"
#include "hosts/common/standard_descriptors.h"
#include "hosts/common/standard_streams.h"
#include "hosts/sdl/command_line.h"
#include "hosts/sdl/end_report.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/parent_console.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/stop_signals.h"
#include "os/signal_hold.h"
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
  options.on_note = options.on_failure;
  // A stop signal during a save is held until the save is whole, and told
  // here; one that comes at a poll after a save is told the same way, at
  // the stop below.
  bool told_stop = false;
  options.writes.on_stop_after_save = [&told_stop](int signal_number) {
    std::cerr << "qvsedit: " << qvs::kSaveFileName << " saved; stopped by " << qvs::SignalName(signal_number)
              << "\n" << std::flush;
    told_stop = true;
  };
  int status = 0;
  try {
    qvs::EndKind end = qvs::RunProgram(pc, *files, options);
    status = end == qvs::EndKind::Quit ? 0 : 1;
    // The missing-file line would vanish with the window at once; it
    // stays until the user has seen it. Every other end waits for a key
    // itself, or needs no reading. The program has ended by then, so
    // whatever dismisses the screen (a signal too) leaves its status and
    // its last screen as they are.
    if (end == qvs::EndKind::MissingFile) host->HoldFinalScreen(pc);
  } catch (const qvs::HostStop& stop) {
    // Stopped from outside, with nothing written: the program did not end
    // by itself, so there is no last screen to report. A signal ends with
    // the shell's status for it; a closed window is a normal end.
    if (stop.reason != qvs::HostStop::Reason::Signal) return 0;
    const int signal_number = qvs::StopSignalNumber();
    if (pc.status.file_saved && !told_stop && signal_number > 0)
      options.writes.on_stop_after_save(signal_number);
    return signal_number > 0 ? 128 + signal_number : 1;
  }
  // The DOS screen stays in view after the program; so does ours, here.
  if (pc.mode == qvs::ScreenMode::Text) {
    std::cout << qvs::EndReport(pc.text) << std::flush;
    if (!std::cout) {
      std::cerr << "qvsedit: cannot write the last screen to standard output\n";
      if (status == 0) status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file, so none of them takes the number of a
  // closed standard descriptor.
  if (!qvs::OpenClosedStandardDescriptors().usable) return 1;
  qvs::UseParentConsole();
  qvs::UseBinaryStandardStreams();
  qvs::CommandLine line = qvs::ParseCommandLine(qvs::Utf8Arguments(argc, argv));
  switch (line.action) {
    case qvs::CommandLine::Action::Help:
      std::cout << qvs::HelpText();
      return 0;
    case qvs::CommandLine::Action::Version:
      std::cout << "qvsedit " << qvs::kQvseditVersion << "\n";
      return 0;
    case qvs::CommandLine::Action::Usage:
      std::cerr << "qvsedit: " << line.problem << "\n" << qvs::UsageLine() << "\n";
      return 2;
    case qvs::CommandLine::Action::Run:
      break;
  }
  if (line.target) {
    // The program sees only its current directory: the game folder becomes it.
    std::string why;
    auto folder = qvs::GameFolderFor(qvs::PathFromUtf8(*line.target), &why);
    // The file named must be the one edited: another case of its name
    // beside it would be opened first.
    if (folder && !std::filesystem::is_directory(qvs::PathFromUtf8(*line.target))) {
      const std::filesystem::path named = qvs::PathFromUtf8(*line.target);
      const std::filesystem::path instead = qvs::SaveFileOpenedInstead(named);
      if (!instead.empty()) {
        std::cerr << "qvsedit: '" << named.string() << "' is not the file that would be edited: '"
                  << instead.string() << "' is opened first; name the folder, or rename one of them\n"
                  << qvs::UsageLine() << "\n";
        return 2;
      }
    }
    if (!folder || !qvs::EnterGameFolder(*folder, &why)) {
      std::cerr << "qvsedit: " << why << "\n" << qvs::UsageLine() << "\n";
      return 2;
    }
  }
  try {
    return RunInWindow(line);
  } catch (const std::exception& e) {
    std::cerr << "qvsedit: " << e.what() << "\n";
    return 1;
  }
}
