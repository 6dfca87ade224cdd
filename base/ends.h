#pragma once
// How control leaves the program early. Any layer may throw these; the
// screens that go with them are shown where they are caught, at the top of
// the program, so a file or editor routine never has to know what they
// look like.
#include <stdexcept>
#include <string>
#include <utility>

namespace qvs {

// A failed operation. Always ends in ErrorExit; nothing retries it.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class EndKind { Quit, Error, MissingFile };

// A normal end (Quit) or the missing save file (MissingFile), thrown once
// the thrower's own steps are done, so the program unwinds to the top
// instead of exiting where it stands.
struct ProgramEnded {
  explicit ProgramEnded(EndKind end, std::string why = {}) : kind(end), reason(std::move(why)) {}
  EndKind kind;
  std::string reason;  // for the missing-file end: the file and the cause
};

}  // namespace qvs
