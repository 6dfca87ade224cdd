// qvsedit: the editor in a window of its own.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "hosts/sdl/command_line.h"
#include "hosts/sdl/end_report.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/stop_signals.h"
#include "savegame/file_layer.h"

namespace {

int RunInWindow() {
  qvs::InstallStopSignalHandlers();
  std::string error;
  std::unique_ptr<qvs::SdlHost> host = qvs::SdlHost::Open(&error);
  if (!host) {
    std::cerr << "qvsedit: " << error << "\n";
    return 1;
  }
  std::unique_ptr<qvs::FileLayer> files =
      qvs::MakeDirectoryFileLayer(std::filesystem::current_path());
  qvs::Pc pc(*host);
  int status = 0;
  try {
    qvs::EndKind end = qvs::RunProgram(pc, *files);
    status = end == qvs::EndKind::Quit ? 0 : 1;
    // The missing-file line would vanish with the window at once; it
    // stays until the user has seen it. Every other end waits for a key
    // itself, or needs no reading.
    if (end == qvs::EndKind::MissingFile) host->HoldFinalScreen(pc);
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
      std::cerr << qvs::UsageLine() << "\n";
      return 2;
    case qvs::CommandLine::Action::Run:
      break;
  }
  try {
    return RunInWindow();
  } catch (const std::exception& e) {
    std::cerr << "qvsedit: " << e.what() << "\n";
    return 1;
  }
}
