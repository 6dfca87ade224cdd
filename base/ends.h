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

// The ends of a run and the status each program gives them: one table
// for every program, printed in each man page (EXIT STATUS) and in
// README.md, which a test holds to it. qvsedit-run --status and the page
// tell every end apart. The window keeps the three statuses it has always
// documented, 0 done, 1 failed, 2 a wrong command line, as a desktop
// program started from menus, file managers and shell scripts does; to it
// the missing save file is one more failure. A stop by signal N ends any
// program with 128 + N.
inline constexpr int kNoStatus = -1;  // the program has no such end

struct StatusRow {
  const char* end;  // its name in qvsedit-run's report and on the page
  int window;       // qvsedit's status
  int script;       // qvsedit-run --status's, and the page module's
  bool on_page;     // the page names it (window.qvsedit.ended)
};

// The first three rows are EndKind's, in its order.
inline constexpr StatusRow kStatusTable[] = {
    {"quit", 0, 0, true},
    {"error", 1, 1, true},
    {"missing-file", 1, 3, true},
    {"input-exhausted", kNoStatus, 4, false},  // the script ran out first
    {"usage", 2, 2, false},                    // a wrong command line, a refused script
    {"failure", 1, 1, false},  // the run itself failed (no display, no report written)
};

inline constexpr const StatusRow& StatusRowOf(EndKind end) {
  return kStatusTable[static_cast<int>(end)];
}
inline constexpr const StatusRow& kInputExhaustedRow = kStatusTable[3];
inline constexpr const StatusRow& kUsageRow = kStatusTable[4];
inline constexpr const StatusRow& kFailureRow = kStatusTable[5];
inline constexpr int kStatusInputExhausted = kInputExhaustedRow.script;
inline constexpr int kStatusUsage = kUsageRow.script;
inline constexpr int kStatusFailure = kFailureRow.script;

}  // namespace qvs
