// The qvsedit-run script reader on any text, and the whole program run on
// every script it accepts, against the sample galaxy: the run must end, and
// the file may change only in star record heads and the reserve. Each run
// is made twice, with the clock jumping over idle polls and taking every
// one, and the two must end alike in everything a user can see.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "savegame/sample_galaxy.h"
#include "hosts/script/script.h"
#include "hosts/script/script_host.h"

#include "fuzz_support.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"

namespace {

// Virtual time a run may take; each poll of the run without the jump costs
// a millisecond, so this bounds the work one input can cause.
constexpr std::int64_t kLongestRunMs = 20'000;
constexpr std::size_t kMostSteps = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qvs::ScriptError error;
  const std::optional<qvs::Script> script = qvs::ParseScript(text, &error);
  if (!script) {
    if (error.line < 1) qvs::fuzz::Fault("a refused script names no line");
    (void)error.Message();
    return 0;
  }
  if (script->steps.size() > kMostSteps) return 0;
  std::int64_t last_due = 0;
  for (const qvs::ScriptStep& step : script->steps) {
    // Snap writes a PNG wherever the script says; not for a fuzzer.
    if (step.kind == qvs::ScriptStep::Kind::Snap) return 0;
    if (step.due_ms < last_due) qvs::fuzz::Fault("script steps fall due out of order");
    last_due = step.due_ms;
  }
  if (last_due + script->trailing_wait_ms > kLongestRunMs) return 0;

  static const std::vector<std::uint8_t> sample = qvs::MakeSampleSaveFile();
  const std::string path = (qvs::test::ProcessTempDir() / "SAVE7.GAM").string();
  struct Run {
    qvs::RunResult result;
    std::vector<std::uint8_t> file;
  };
  auto run = [&](qvs::VirtualClock clock) {
    qvs::test::WriteWholeFile(path, sample);
    qvs::RunOptions options;
    options.dir = qvs::test::ProcessTempDir();
    options.clock = clock;
    Run r{qvs::RunScript(text, options), {}};
    if (r.result.exit_status != 0) qvs::fuzz::Fault("qvsedit-run failed: " + r.result.error);
    r.file = qvs::test::ReadWholeFile(path);
    return r;
  };
  const Run jump = run(qvs::VirtualClock::JumpWhenIdle);
  const Run step = run(qvs::VirtualClock::StepEveryPoll);

  qvs::test::AllowedChanges allowed;
  allowed.any_star = true;
  allowed.reserve = true;
  if (auto change = qvs::test::UnexpectedChange(sample, jump.file, allowed))
    qvs::fuzz::Fault(*change);

  bool same_text = true;
  for (int row = 1; row <= qvs::TextScreen::kRows; ++row)
    for (int col = 1; col <= qvs::TextScreen::kCols; ++col)
      same_text = same_text && jump.result.text.Cell(row, col) == step.result.text.Cell(row, col);
  if (jump.result.report != step.result.report || jump.result.end != step.result.end ||
      jump.result.mode != step.result.mode || !(jump.result.graphics == step.result.graphics) ||
      !same_text || jump.result.elapsed_ms != step.result.elapsed_ms || jump.file != step.file)
    qvs::fuzz::Fault("the clock's jump changed the run:\n" + jump.result.report +
                     "\ntaken poll by poll:\n" + step.result.report);
  return 0;
}
