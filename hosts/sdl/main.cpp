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
#include "hosts/sdl/failure_box.h"
#include "hosts/sdl/folder_dialog.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/parent_console.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/settings.h"
#include "hosts/sdl/start_folder.h"
#include "hosts/sdl/stop_signals.h"
#include "savegame/file_layer.h"

namespace {

// The settings file and what it holds; no file with --no-settings.
struct Remembered {
  std::optional<std::filesystem::path> file;
  qvs::Settings settings;
};

Remembered ReadSettings(const qvs::CommandLine& line) {
  Remembered remembered;
  if (!line.settings) return remembered;
  remembered.file = qvs::SettingsFile();
  std::string why;
  if (remembered.file) {
    if (auto settings = qvs::LoadSettings(*remembered.file, &why)) {
      remembered.settings = *settings;
    } else {
      std::cerr << "qvsedit: " << why << "; the settings are not used\n";
    }
  }
  return remembered;
}

// At the end of the window, whichever way: the folder if it holds a save
// file, F12's choice and the window's size, for the next start.
void WriteSettings(Remembered& remembered, const qvs::SdlHost& host) {
  if (!remembered.file) return;
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (!ec && qvs::HoldsSaveFile(here)) remembered.settings.game_folder = here;
  remembered.settings.scale = host.Scale();
  if (auto size = host.WindowedSize()) remembered.settings.window_size = size;
  std::string why;
  if (!qvs::SaveSettings(*remembered.file, remembered.settings, &why))
    std::cerr << "qvsedit: the settings are not kept: " << why << "\n";
}

// Started with no folder where there is no save file: the remembered
// game folder, else the one the user chooses. Cancel stays here.
void FindGameFolder(const Remembered& remembered) {
  if (qvs::HoldsSaveFile(".")) return;
  qvs::StartFolderChoices choices;
  choices.ask = qvs::AskDesktopForFolder;
  choices.tell = [](const std::string& sentence) {
    std::cerr << "qvsedit: " << sentence << "\n";
    qvs::ShowBoxAlone(SDL_MESSAGEBOX_WARNING, "QVSEDIT", sentence);
  };
  choices.holds_save_file = [](const std::filesystem::path& folder) {
    return qvs::HoldsSaveFile(folder);
  };
  auto folder = qvs::ChooseStartFolder(remembered.settings.game_folder, choices);
  std::string why;
  if (folder && !qvs::EnterGameFolder(*folder, &why)) std::cerr << "qvsedit: " << why << "\n";
}

int RunInWindow(qvs::SdlHost& host, const qvs::CommandLine& line);

int OpenWindowAndRun(const qvs::CommandLine& line, Remembered& remembered) {
  qvs::InstallStopSignalHandlers();
  qvs::WindowOptions window{line.fullscreen, line.scale, line.scale_given,
                            remembered.settings.window_size};
  if (!line.scale_given && remembered.settings.scale) window.scale = *remembered.settings.scale;
  std::string error;
  std::unique_ptr<qvs::SdlHost> host = qvs::SdlHost::Open(window, &error);
  if (!host) {
    std::cerr << "qvsedit: " << error << "\n";
    qvs::ShowFailureAlone(error);
    return 1;
  }
  const int status = RunInWindow(*host, line);
  WriteSettings(remembered, *host);
  return status;
}

int RunInWindow(qvs::SdlHost& host, const qvs::CommandLine& line) {
  // The current directory, whichever it is when the program opens the
  // file: a folder dropped onto the menu becomes it.
  std::unique_ptr<qvs::FileLayer> files = qvs::MakeDirectoryFileLayer(".");
  qvs::Pc pc(host);
  qvs::ProgramOptions options;
  options.writes.backup = line.backup;
  // The program's screens say only that it failed; why goes to the
  // terminal at once, and into a box over the last screen at the end.
  std::string failure;
  options.on_failure = [&failure](const std::string& reason) {
    std::cerr << "qvsedit: " << reason << "\n" << std::flush;
    if (!failure.empty()) failure += "\n";
    failure += reason;
  };
  int status = 0;
  try {
    qvs::EndKind end = qvs::RunProgram(pc, *files, options);
    status = end == qvs::EndKind::Quit ? 0 : 1;
    // The missing-file line would vanish with the window at once; it
    // stays until the user has seen it, and a failure's reason with it.
    // The program has ended by then, so whatever dismisses the screen (a
    // signal too) leaves its status and its last screen as they are.
    if (end != qvs::EndKind::Quit)
      host.HoldFinalScreen(pc, failure.empty() ? "The program ended with a failure." : failure);
  } catch (const qvs::HostStop& stop) {
    // Stopped from outside, with nothing written: the program did not end
    // by itself, so there is no last screen to report. A signal ends with
    // the shell's status for it; a closed window is a normal end.
    if (stop.reason != qvs::HostStop::Reason::Signal) return 0;
    const int signal_number = qvs::StopSignalNumber();
    return signal_number > 0 ? 128 + signal_number : 1;
  }
  // The DOS screen stays in view after the program; so does ours, here.
  if (pc.mode == qvs::ScreenMode::Text) {
    std::cout << qvs::EndReport(pc.text) << std::flush;
    if (!std::cout) {
      // Said on standard error only: any box has been answered by then.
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
      qvs::ShowFailureAlone(line.problem + "\n\n" + qvs::UsageLine());
      return 2;
    case qvs::CommandLine::Action::Run:
      break;
  }
  Remembered remembered = ReadSettings(line);
  if (line.target) {
    // The program sees only its current directory: the game folder becomes it.
    std::string why;
    auto folder = qvs::GameFolderFor(qvs::PathFromUtf8(*line.target), &why);
    if (!folder || !qvs::EnterGameFolder(*folder, &why)) {
      std::cerr << "qvsedit: " << why << "\n" << qvs::UsageLine() << "\n";
      qvs::ShowFailureAlone(why + "\n\n" + qvs::UsageLine());
      return 2;
    }
  } else {
    FindGameFolder(remembered);
  }
  try {
    return OpenWindowAndRun(line, remembered);
  } catch (const std::exception& e) {
    std::cerr << "qvsedit: " << e.what() << "\n";
    qvs::ShowFailureAlone(e.what());
    return 1;
  }
}
