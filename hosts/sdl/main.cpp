// qvsedit: the editor in a window of its own.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "hosts/sdl/command_line.h"
#include "hosts/sdl/end_report.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/stop_signals.h"
#include "savegame/file_layer.h"

namespace {

int RunInWindow(const qvs::WindowOptions& options) {
  qvs::InstallStopSignalHandlers();
  std::string error;
  std::unique_ptr<qvs::SdlHost> host = qvs::SdlHost::Open(options, &error);
  if (!host) {
    std::cerr << "qvsedit: " << error << "\n";
    return 1;
  }
  // The current directory, whichever it is when the program opens the
  // file: a folder dropped onto the menu becomes it.
  std::unique_ptr<qvs::FileLayer> files = qvs::MakeDirectoryFileLayer(".");
  qvs::Pc pc(*host);
  int status = 0;
  try {
    status = qvs::RunProgram(pc, *files) == qvs::EndKind::Quit ? 0 : 1;
  } catch (const qvs::HostStop&) {
    status = 0;  // window closed or stopped from the terminal: nothing written
  }
  // The DOS screen stays in view after the program; so does ours, here.
  // A graphics screen left behind (the window closed mid-session) has no
  // text to show; the text screen under it is stale.
  if (pc.mode == qvs::ScreenMode::Text) std::cout << qvs::EndReport(pc.text) << std::flush;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  qvs::CommandLine line = qvs::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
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
    auto folder = qvs::GameFolderFor(*line.target, &why);
    if (!folder || !qvs::EnterGameFolder(*folder, &why)) {
      std::cerr << "qvsedit: " << why << "\n" << qvs::UsageLine() << "\n";
      return 2;
    }
  }
  try {
    return RunInWindow(qvs::WindowOptions{line.fullscreen, line.scale});
  } catch (const std::exception& e) {
    std::cerr << "qvsedit: " << e.what() << "\n";
    return 1;
  }
}
