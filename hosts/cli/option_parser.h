#pragma once
// The command-line rules every program shares: options come first or
// among the operands, "--" ends them (so a name may start with a dash),
// --help and --version, alone on the line, print and end the run (with
// anything else they are a mistake; the first mistake, in order, decides), an option with a value
// takes it as
// "--name VALUE" or "--name=VALUE", and anything else that starts with a
// dash is refused as "unknown option '--x'".
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvs {

struct KnownOption {
  constexpr KnownOption(std::string_view option, bool with_value = false,
                        std::string_view hint = {})
      : name(option), takes_value(with_value), value_hint(hint) {}
  std::string_view name;  // "--dir"
  bool takes_value;
  std::string_view value_hint;  // after "--scale needs a value", e.g. ": whole or fill"
};

struct ParsedOptions {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  std::string problem;  // Usage: what is wrong, for the message
  // Run: the options given, in order, with their values ("" for none).
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> operands;
};

// Reads `arguments` (those after the program's name) by `known`; --help
// and --version need no entry there, and go alone. The first mistake, in
// order, decides.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments,
                           std::span<const KnownOption> known);

// How a program's mistake on the command line is told: "NAME: PROBLEM"
// and the usage line, both on standard error.
std::string UsageMessage(std::string_view program, std::string_view problem,
                         std::string_view usage_line);

}  // namespace qvs
