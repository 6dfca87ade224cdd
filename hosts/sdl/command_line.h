#pragma once
// qvsedit's command line: the game folder or its save file, how the
// window starts, whether a save first copies SAVE7.GAM to SAVE7.BAK,
// whether the settings file is used, and --help and --version.
#include <optional>
#include <string>
#include <vector>

#include "hosts/sdl/scaling.h"

namespace qvs {

struct CommandLine {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  std::string problem;                // Usage: what is wrong, for the message
  std::optional<std::string> target;  // Run: DIR or FILE, as given
  bool fullscreen = false;
  ScaleMode scale = ScaleMode::Whole;
  bool scale_given = false;  // --scale was given: it wins over the remembered one
  bool backup = true;
  bool settings = true;  // false for --no-settings: none read, none written
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string UsageLine();
// What a box says after a start with the wrong thing (a file dragged onto
// the program): the usage line, or on Windows, where the program is
// started from Explorer, what to drop onto it instead.
std::string StartHint(bool windows);

}  // namespace qvs
