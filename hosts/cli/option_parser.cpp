#include "hosts/cli/option_parser.h"

#include <algorithm>

namespace qvs {

namespace {

// An argument as a message quotes it: control bytes as \xNN, so an
// argument cannot work the terminal it is echoed to.
std::string Quoted(std::string_view arg) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (char c : arg) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out + "'";
}

ParsedOptions Refused(std::string problem) {
  ParsedOptions parsed;
  parsed.action = ParsedOptions::Action::Usage;
  parsed.problem = std::move(problem);
  return parsed;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments,
                           std::span<const KnownOption> known) {
  ParsedOptions parsed;
  bool options_end = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // A lone "-" is a name (standard input, for one program).
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    if (arg == "--help" || arg == "--version") {
      // Alone, or the rest of the line would be dropped unread.
      if (arguments.size() != 1) return Refused(arg + " goes alone, with no other argument");
      ParsedOptions done;
      done.action = arg == "--help" ? ParsedOptions::Action::Help : ParsedOptions::Action::Version;
      return done;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    auto found = std::find_if(known.begin(), known.end(),
                              [name](const KnownOption& s) { return s.name == name; });
    // "--flag=x" is no spelling of a flag.
    if (found == known.end() || (equals != std::string::npos && !found->takes_value))
      return Refused("unknown option " + Quoted(arg));
    std::string value;
    if (found->takes_value) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return Refused(std::string(name) + " needs a value" + std::string(found->value_hint));
      }
    }
    parsed.options.emplace_back(std::string(name), std::move(value));
  }
  return parsed;
}

std::string UsageMessage(std::string_view program, std::string_view problem,
                         std::string_view usage_line) {
  std::string message(program);
  message += ": ";
  message += problem;
  message += '\n';
  message += usage_line;
  message += '\n';
  return message;
}

}  // namespace qvs
