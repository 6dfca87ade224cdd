#pragma once
// A host that replays a script in virtual time: the clock starts at 0 and
// advances 1 ms per input poll; Pause advances it by its length. While the
// program only polls and changes nothing, the clock jumps ahead to the next
// step instead of taking every millisecond to it (see JumpIfIdle).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "savegame/file_layer.h"
#include "pc/pc.h"
#include "hosts/script/pc_marks.h"
#include "hosts/script/script.h"
#include "base/ends.h"

namespace qvs {

// How the virtual clock gets from one step to the next. Both give the same
// run, poll for poll, but for the idle polls skipped; StepEveryPoll is
// there for the tests that show it.
enum class VirtualClock { JumpWhenIdle, StepEveryPoll };

class ScriptHost : public Host {
 public:
  explicit ScriptHost(Script script, VirtualClock clock = VirtualClock::JumpWhenIdle);

  void Poll(Pc& pc) override;
  void Pause(Pc& pc, double seconds) override;
  void Tone(Pc& pc, int hz, double ticks) override;

  std::int64_t NowMs() const { return now_ms_; }
  std::int64_t Polls() const { return polls_; }
  // True once every step has been carried out.
  bool Finished() const { return next_step_ == script_.steps.size(); }
  // A snap step whose PNG could not be written; reported at the end.
  const std::optional<std::string>& SnapError() const { return snap_error_; }

 private:
  void Advance(Pc& pc, std::int64_t ms);
  void CarryOut(Pc& pc, const ScriptStep& step);
  void JumpIfIdle(const Pc& pc);

  Script script_;
  VirtualClock clock_;
  std::size_t next_step_ = 0;
  std::int64_t now_ms_ = 0;
  std::int64_t polls_ = 0;
  std::int64_t idle_deadline_ms_ = -1;
  std::optional<std::string> snap_error_;
  // For the jump: the PC as the last poll left it, whether a step, a pause
  // or a tone came since, and how many polls in a row found it unchanged.
  PcMarks marks_;
  bool disturbed_ = true;
  int quiet_polls_ = 0;
};

// EndKind's ends, in its order, and the script running out first.
enum class RunEnd { Quit, Error, MissingFile, InputExhausted };

struct RunOptions {
  std::filesystem::path dir = ".";
  bool vga = true;
  std::optional<std::filesystem::path> png;
  bool backup = true;  // SAVE7.BAK before the first write; --no-backup
  // When set, the program's files come from here instead of `dir` (tests
  // inject faults through it); `dir` must still name a directory.
  FileLayer* files = nullptr;
  VirtualClock clock = VirtualClock::JumpWhenIdle;
  // The exit status tells how the program ended (qvsedit-run --status).
  bool status_tells_end = false;
  // A stop signal that came during a save, which was finished first, is
  // told on standard error at once, before it ends the process.
  bool tell_stop_after_save = false;
};

// Everything a test wants to look at once a run is over.
struct RunResult {
  int exit_status = 0;  // as qvsedit-run would exit, the report written
  std::string report;   // what qvsedit-run prints on standard output
  std::string error;    // what it prints on standard error
  RunEnd end = RunEnd::InputExhausted;
  ScreenMode mode = ScreenMode::Text;
  TextScreen text;
  Bitmap graphics;
  bool pointer_shown = false;
  int pointer_x = 0, pointer_y = 0;
  std::int64_t tones = 0;
  std::int64_t elapsed_ms = 0;
  std::int64_t polls = 0;
};

// Runs the whole program on a script, exactly as qvsedit-run does.
RunResult RunScript(std::string_view script_text, const RunOptions& options);
RunResult RunScript(Script script, const RunOptions& options);

// Exit statuses of qvsedit-run besides 0 and the failures' 1
// (kStatusTable in base/ends.h).
inline constexpr int kStatusScriptRefused = kStatusUsage;
inline constexpr int kStatusMissingFile = StatusRowOf(EndKind::MissingFile).script;  // --status

const char* RunEndName(RunEnd end);  // "quit", "error", "missing-file"...
// The standard-output report: end, mode, pointer, tones, then the screen.
std::string FormatReport(RunEnd end, const Pc& pc);

}  // namespace qvs
