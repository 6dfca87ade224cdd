#include "hosts/sdl/command_line.h"

namespace qvs {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (arguments.empty()) return line;
  if (arguments.size() == 1 && arguments[0] == "--help") {
    line.action = CommandLine::Action::Help;
  } else if (arguments.size() == 1 && arguments[0] == "--version") {
    line.action = CommandLine::Action::Version;
  } else {
    line.action = CommandLine::Action::Usage;
  }
  return line;
}

std::string UsageLine() { return "usage: qvsedit [--help | --version]"; }

std::string HelpText() {
  return UsageLine() +
         "\n\n"
         "Edits the Quelvast saved game SAVE7.GAM in the current directory.\n"
         "Start it in the game's directory; it opens a window with the editor's menu.\n"
         "\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n";
}

}  // namespace qvs
