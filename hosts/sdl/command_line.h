#pragma once
// qvsedit takes no settings; it only answers --help and --version.
#include <string>
#include <vector>

namespace qvs {

inline constexpr const char* kQvseditVersion = "1.0.0";

struct CommandLine {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
std::string UsageLine();

}  // namespace qvs
