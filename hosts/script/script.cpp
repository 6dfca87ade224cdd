#include "hosts/script/script.h"
namespace qvs { std::string ScriptError::Message() const { return "line " + std::to_string(line) + ": " + what; } std::optional<Script> ParseScript(std::string_view, ScriptError*) { return Script{}; } }
