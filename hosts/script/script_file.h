#pragma once
// Reading qvsedit-run's script from a file or standard input, a piece at a
// time, so an endless or huge input is refused at its first line past the
// limits instead of filling memory.
#include <optional>
#include <string>
#include <variant>

#include "hosts/script/script.h"

namespace qvs {

struct ScriptUnreadable {
  std::string why;  // the system's reason
};

using ScriptFileResult = std::variant<Script, ScriptError, ScriptUnreadable>;

// path "-" reads standard input.
ScriptFileResult ReadScriptFile(const std::string& path);

}  // namespace qvs
