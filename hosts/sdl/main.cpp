// qvsedit: the editor in a window of its own.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/program.h"
#include "savegame/file_layer.h"
#include "savegame/save_possible.h"
#include "hosts/cli/option_parser.h"
#include "hosts/common/program_main.h"
#include "hosts/sdl/command_line.h"
#include "hosts/sdl/failure_box.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/settings.h"
#include "hosts/sdl/start_folder.h"
#include "os/arguments.h"
#include "os/folder_dialog.h"
#include "os/signal_hold.h"
#include "os/stop_signals.h"
#include "base/version.h"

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

int RunInWindow(qvs::SdlHost& host, const qvs::CommandLine& line) {
  // The current directory, whichever it is when the program opens the
  // file: a folder dropped onto the menu becomes it.
  std::unique_ptr<qvs::FileLayer> files = qvs::MakeDirectoryFileLayer(".");
  qvs::Pc pc(host);
  qvs::ProgramOptions options;
  options.writes.backup = line.backup;
  // Saving nothing is told as the failure it then is.
  options.writes.save_without_backup = [&host, &pc](const std::string& why) {
    // Where no file can be made at all, the save's journal cannot be
    // either: nothing to ask.
    if (qvs::LookAtSave(".").SaveFails()) return false;
    if (!host.AskSaveWithoutBackup(pc, why)) return false;
    std::cerr << "qvsedit: " << why << "; saving without a backup, as asked\n" << std::flush;
    return true;
  };
  // The program's screens say only that it failed; why goes to the
  // terminal and into a box over the window at once, while the failure
  // screen still waits for its key. A note from the start is told with it.
  std::string failure;
  options.on_note = [&failure](const std::string& note) {
    std::cerr << "qvsedit: " << note << "\n" << std::flush;
    if (!failure.empty()) failure += "\n";
    failure += note;
  };
  bool failed = false;
  options.on_failure = [&](const std::string& reason) {
    options.on_note(reason);
    failed = true;
    host.ShowFailure(failure);
  };
  // A stop signal during a save is held until the save is whole, and told
  // here; one that comes at a poll after a save is told the same way, at
  // the stop below.
  bool told_stop = false;
  options.writes.on_stop_after_save = [&told_stop](int signal_number) {
    std::cerr << "qvsedit: " << qvs::SavedThenStopped(signal_number) << "\n" << std::flush;
    told_stop = true;
  };
  // Before the edits, not at S: whether the save could be written here.
  host.WhenEditingStarts([backup = line.backup] {
    const std::string text = qvs::SaveOutlookText(qvs::LookAtSave("."), backup);
    if (!text.empty()) {
      // Its first paragraph, on one line.
      std::string line = text.substr(0, text.find("\n\n"));
      std::replace(line.begin(), line.end(), '\n', ' ');
      std::cerr << "qvsedit: a save will fail: " << line << "\n";
    }
    return text;
  });
  int status = 0;
  try {
    qvs::EndKind end = qvs::RunProgram(pc, *files, options);
    status = qvs::StatusOfEnd(end);
    // The missing-file line would vanish with the window at once; it
    // stays until the user has seen it, and a failure's reason with it.
    // The program has ended by then, so whatever dismisses the screen (a
    // signal too) leaves its status and its last screen as they are.
    // The failure screen's own key has dismissed it, the box shown.
    const bool seen = end == qvs::EndKind::Error && host.FailureShown();
    if (end != qvs::EndKind::Quit && !seen)
      host.HoldFinalScreen(pc, failure.empty() ? "The program ended with a failure." : failure);
  } catch (const qvs::HostStop& stop) {
    // The window closed over the failure screen: the failure's end still.
    if (failed && stop.reason == qvs::HostStop::Reason::WindowClosed) {
      qvs::WriteEndReport("qvsedit", pc, std::cout);
      return qvs::StatusOfEnd(qvs::EndKind::Error);
    }
    // Stopped from outside: the program did not end by itself, so there
    // is no last screen to report.
    const int signal_number = qvs::StopSignalNumber();
    if (stop.reason == qvs::HostStop::Reason::Signal && pc.status.file_saved && !told_stop &&
        signal_number > 0)
      options.writes.on_stop_after_save(signal_number);
    return qvs::StatusOfStop(stop, signal_number);
  }
  if (!qvs::WriteEndReport("qvsedit", pc, std::cout) && status == 0) status = 1;
  return status;
}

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
    // The file named must be the one edited: another case of its name
    // beside it would be opened first.
    const std::filesystem::path named = qvs::PathFromUtf8(*line.target);
    if (folder && !std::filesystem::is_directory(named)) {
      const std::filesystem::path instead = qvs::SaveFileOpenedInstead(named);
      if (!instead.empty()) {
        // Appended, not "'" + text: GCC 12 at -O3 warns (-Wrestrict) on its
        // own inlined insert at the front of a string.
        std::string message(1, '\'');
        message += named.string();
        message += "' is not the file that would be edited: '";
        message += instead.string();
        message += "' is opened first; name the folder, or rename one of them";
        std::cerr << qvs::UsageMessage("qvsedit", message, qvs::UsageLine());
        return 2;
      }
    }
    if (!folder || !qvs::EnterGameFolder(*folder, &why)) {
      std::cerr << qvs::UsageMessage("qvsedit", why, qvs::UsageLine());
      const bool windows = std::string_view(SDL_GetPlatform()) == "Windows";
      qvs::ShowFailureAlone(why + "\n\n" + qvs::StartHint(windows));
      return 2;
    }
  } else {
    FindGameFolder(remembered);
  }
  try {
    return OpenWindowAndRun(line, remembered);
  } catch (const std::exception& e) {
    // Said on standard error where every program says it; here in a box too.
    qvs::ShowFailureAlone(e.what());
    throw;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return qvs::ProgramMain("qvsedit", argc, argv, {.parent_console = true}, Run);
}
