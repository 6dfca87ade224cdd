#pragma once
// The input script of qvsedit-run: one step per line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace qvs {

struct ScriptStep {
  enum class Kind { Keys, Move, Press, Release, Snap };
  Kind kind = Kind::Keys;
  std::vector<Key> keys;  // Keys: all go into the buffer at once
  int x = 0, y = 0;       // Move; Press with a move (click) uses them too
  bool move_first = false;  // Press that also moves (first half of a click)
  int buttons = 0;        // Press
  std::string file;       // Snap
  std::int64_t due_ms = 0;  // when the step falls due, in virtual time
  int line = 0;           // script line it came from
};

struct Script {
  std::vector<ScriptStep> steps;
  // A wait with no step after it: it puts off the end of the run instead.
  std::int64_t trailing_wait_ms = 0;
};

struct ScriptError {
  int line = 0;
  std::string what;
  std::string Message() const;  // "line N: what is wrong"
};

// Parses a whole script; nullopt with *error filled when it cannot.
std::optional<Script> ParseScript(std::string_view text, ScriptError* error = nullptr);

// A key name of the script ("a", "Enter", "F5", "PageDown"...) as DOS
// delivers the key; nullopt for a name it does not know.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace qvs
