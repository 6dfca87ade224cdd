#pragma once
// qvsedit takes no settings; it answers --help and --version, and
// --no-backup skips the copy to SAVE7.BAK before a save.
#include <string>
#include <vector>

namespace qvs {

inline constexpr const char* kQvseditVersion = "1.0.0";

struct CommandLine {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  bool backup = true;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string UsageLine();

}  // namespace qvs
