#include "hosts/sdl/command_line.h"

namespace qvs {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (arguments.size() == 1 && arguments[0] == "--help") {
    line.action = CommandLine::Action::Help;
    return line;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    line.action = CommandLine::Action::Version;
    return line;
  }
  for (const std::string& argument : arguments) {
    if (argument != "--no-backup") {
      line.action = CommandLine::Action::Usage;
      return line;
    }
    line.backup = false;
  }
  return line;
}

std::string UsageLine() { return "usage: qvsedit [--no-backup | --help | --version]"; }

std::string HelpText() {
  return UsageLine() +
         "\n\n"
         "Edits the Quelvast saved game SAVE7.GAM in the current directory.\n"
         "Start it in the game's directory; it opens a window with the editor's menu.\n"
         "Before a save or the reserve tool writes, SAVE7.GAM is copied to SAVE7.BAK.\n"
         "\n"
         "  --no-backup  write without making SAVE7.BAK first\n"
         "  --help       show this text and exit\n"
         "  --version    show the version and exit\n";
}

}  // namespace qvs
