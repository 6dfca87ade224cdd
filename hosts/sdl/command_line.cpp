/*
 * Turns the argument list into a CommandLine and holds the usage, hint and help texts.
 * ParseOptions sorts the arguments by the table of known options, then ParseCommandLine maps
 * options and operands to fields. A wrong value or operand ends the parse through Usage, which
 * starts from a fresh CommandLine, so no field read before the mistake reaches the caller.
 */
#include "hosts/sdl/command_line.h"

#include "hosts/cli/option_parser.h"

namespace qvs {

namespace {

CommandLine Usage(std::string problem) {
  CommandLine line;
  line.action = CommandLine::Action::Usage;
  line.problem = std::move(problem);
  return line;
}

// The match is exact, case included: "Whole" gives nullopt, which ParseCommandLine reports as an
// unknown scale.
std::optional<ScaleMode> ScaleModeNamed(const std::string& name) {
  if (name == "whole") return ScaleMode::Whole;
  if (name == "fill") return ScaleMode::Fill;
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // An option added here needs its own branch in the loop below: the final else takes whatever is
  // left as --scale and reads its value as a scale name.
  static constexpr KnownOption kOptions[] = {
      {"--no-backup"}, {"--no-settings"}, {"--fullscreen"}, {"--scale", true, ": whole or fill"}};
  ParsedOptions parsed = ParseOptions(arguments, kOptions);
  CommandLine line;
  // Help, Version and Usage return with the remaining fields at their defaults; options and
  // operands are looked at only for Run.
  switch (parsed.action) {
    case ParsedOptions::Action::Help:
      line.action = CommandLine::Action::Help;
      return line;
    case ParsedOptions::Action::Version:
      line.action = CommandLine::Action::Version;
      return line;
    case ParsedOptions::Action::Usage:
      return Usage(parsed.problem);
    case ParsedOptions::Action::Run:
      break;
  }
  for (const auto& [name, value] : parsed.options) {
    if (name == "--no-backup") {
      line.backup = false;
    } else if (name == "--no-settings") {
      line.settings = false;
    } else if (name == "--fullscreen") {
      line.fullscreen = true;
    } else {
      auto mode = ScaleModeNamed(value);
      if (!mode) return Usage("unknown scale '" + value + "' (whole or fill)");
      line.scale = *mode;
      // Set for "--scale whole" too, although Whole is the default, so that asking for it can be
      // told from giving no scale at all.
      line.scale_given = true;
    }
  }
  for (const std::string& operand : parsed.operands) {
    // An optional holding "" still counts as set, so an empty operand would otherwise pass as a
    // target.
    if (operand.empty()) return Usage("an empty name is no folder");
    // The first operand fills target, so a second one stops here, even if it repeats the same
    // name.
    if (line.target) return Usage("one folder or save file only");
    line.target = operand;
  }
  return line;
}

std::string UsageLine() {
  return "usage: qvsedit [--fullscreen] [--scale whole|fill] [--no-backup] [--no-settings] [DIR | "
         "FILE]";
}

std::string StartHint(bool windows) {
  if (!windows) return UsageLine();
  return "Drop a game folder, or the SAVE7.GAM in it, onto qvsedit.exe or its shortcut; or "
         "start qvsedit.exe alone and choose the game folder.";
}

// Begins with UsageLine, so the two cannot differ in the synopsis. The option list below it is
// written out by hand and has to be kept in step with kOptions.
std::string HelpText() {
  return UsageLine() +
         "\n"
         "       qvsedit --help | --version\n"
         "\n"
         "Edits the galaxy of a saved Quelvast game, SAVE7.GAM, in a window.\n"
         "It works in DIR, or in the folder of FILE (a file named save7.gam in\n"
         "any case), or else in the current folder. Dropping a folder or a\n"
         "SAVE7.GAM onto the window while the main menu shows opens that folder.\n"
         "Started with no folder where there is no save file, it opens the last\n"
         "game folder again, or asks for one.\n"
         "Before a save or the reserve tool writes, SAVE7.GAM is copied to SAVE7.BAK.\n"
         "\n"
         "  --fullscreen       start full screen\n"
         "  --scale whole      the largest whole multiple of the picture that fits\n"
         "                     the window, black around it (the default)\n"
         "  --scale fill       as large as the window allows, kept sharp\n"
         "  --no-backup        write without making SAVE7.BAK first\n"
         "  --no-settings      neither read nor write the settings file\n"
         "  --help             show this text and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "In the window, Alt+Enter or F11 switches full screen on and off and\n"
         "F12 switches between the two scales; the program never sees these keys.\n"
         "\n"
         "Exit status: 0 after a normal end, 1 after an error, 2 when the command\n"
         "line is wrong.\n";
}

}  // namespace qvs
