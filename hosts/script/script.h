#pragma once
// The input script of qvsedit-run: one step per line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace qvs {

struct ScriptStep {
  enum class Kind { Keys, Move, Press, Release, Snap };
  Kind kind = Kind::Keys;
  std::vector<Key> keys;    // Keys: all go into the buffer at once
  int x = 0, y = 0;         // Move; Press with a move (click) uses them too
  bool move_first = false;  // Press that also moves (first half of a click)
  int buttons = 0;          // Press
  std::string file;         // Snap
  std::int64_t due_ms = 0;  // when the step falls due, in virtual time
  int line = 0;             // script line it came from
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

// Bounds that keep any input, however long or endless, to little memory
// and time: a script past one of them is refused at the line that crosses it.
inline constexpr std::size_t kMaxLineBytes = 8192;  // a line, without its newline
inline constexpr int kMaxLines = 1'000'000;
inline constexpr std::size_t kMaxSteps = 100'000;  // steps and waits

// Reads a script as it comes, in pieces cut anywhere, holding no more
// than one line of it at a time besides the steps.
class ScriptReader {
 public:
  ScriptReader();
  ~ScriptReader();
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  // False once the script is refused; the pieces after that are ignored.
  bool Feed(std::string_view bytes);
  // The script once its last piece is in; nullopt with *error filled when
  // it was refused.
  std::optional<Script> Finish(ScriptError* error = nullptr);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Parses a whole script; nullopt with *error filled when it cannot.
std::optional<Script> ParseScript(std::string_view text, ScriptError* error = nullptr);

// The bytes with every one outside printable ASCII, and the backslash, as
// \xHH (\\ for the backslash), so a message quoting a script or a name
// cannot work the terminal it is shown on.
std::string Printable(std::string_view bytes);

// A key name of the script ("a", "é", "Enter", "F5", "PageDown"...) as DOS
// delivers the key: a single character in its code page 437 code, as the
// window types it; nullopt for a name it does not know.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace qvs
