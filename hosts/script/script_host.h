#pragma once
// A host that replays a script in virtual time: the clock starts at 0 and
// advances 1 ms per input poll; Pause advances it by its length.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "hosts/script/script.h"
#include "savegame/file_layer.h"
#include "pc/pc.h"

namespace qvs {

class ScriptHost : public Host {
 public:
  explicit ScriptHost(Script script);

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

  Script script_;
  std::size_t next_step_ = 0;
  std::int64_t now_ms_ = 0;
  std::int64_t polls_ = 0;
  std::int64_t idle_deadline_ms_ = -1;
  std::optional<std::string> snap_error_;
};

enum class RunEnd { Quit, Error, MissingFile, InputExhausted };

struct RunOptions {
  std::filesystem::path dir = ".";
  bool vga = true;
  std::optional<std::filesystem::path> png;
  // When set, the program's files come from here instead of `dir` (tests
  // inject faults through it); `dir` must still name a directory.
  FileLayer* files = nullptr;
};

// Everything a test wants to look at once a run is over.
struct RunResult {
  int exit_status = 0;      // as qvsedit-run would exit
  std::string report;       // what qvsedit-run prints on standard output
  std::string error;        // what it prints on standard error
  RunEnd end = RunEnd::InputExhausted;
  ScreenMode mode = ScreenMode::Text;
  TextScreen text;
  Bitmap graphics;
  bool pointer_shown = false;
  int pointer_x = 0, pointer_y = 0;
  int tones = 0;
  std::int64_t elapsed_ms = 0;
  std::int64_t polls = 0;
};

// Runs the whole program on a script, exactly as qvsedit-run does.
RunResult RunScript(std::string_view script_text, const RunOptions& options);

const char* RunEndName(RunEnd end);  // "quit", "error", "missing-file"...
// The standard-output report: end, mode, pointer, tones, then the screen.
std::string FormatReport(RunEnd end, const Pc& pc);

}  // namespace qvs
