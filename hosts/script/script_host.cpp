#include "hosts/script/script_host.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "hosts/common/png_file.h"
#include "hosts/common/screen_image.h"

namespace qvs {

namespace {

// After the last step the program gets this long to settle before the run
// is called over.
constexpr std::int64_t kIdleMs = 1000;

}  // namespace

ScriptHost::ScriptHost(Script script) : script_(std::move(script)) {
  if (script_.steps.empty()) idle_deadline_ms_ = script_.trailing_wait_ms + kIdleMs;
}

void ScriptHost::Poll(Pc& pc) {
  ++polls_;
  Advance(pc, 1);
  if (next_step_ == script_.steps.size() && now_ms_ >= idle_deadline_ms_)
    throw HostStop{HostStop::Reason::InputExhausted};
}

void ScriptHost::Pause(Pc& pc, double seconds) {
  // NaN and negative lengths take no time; absurd ones are capped at a day
  // so the clock cannot overflow.
  constexpr double kLongestPauseMs = 86'400'000.0;
  double ms = seconds * 1000.0;
  if (!(ms > 0)) return;
  Advance(pc, std::llround(std::min(ms, kLongestPauseMs)));
}

void ScriptHost::Tone(Pc&, int, double) {}

void ScriptHost::Advance(Pc& pc, std::int64_t ms) {
  now_ms_ += ms;
  const auto& steps = script_.steps;
  if (next_step_ == steps.size() || steps[next_step_].due_ms > now_ms_) return;
  while (next_step_ < steps.size() && steps[next_step_].due_ms <= now_ms_)
    CarryOut(pc, steps[next_step_++]);
  if (next_step_ == steps.size())
    idle_deadline_ms_ = now_ms_ + script_.trailing_wait_ms + kIdleMs;
}

void ScriptHost::CarryOut(Pc& pc, const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::Keys:
      // A full buffer drops the key, as the BIOS does.
      for (Key key : step.keys) pc.keyboard.Push(key);
      break;
    case ScriptStep::Kind::Move:
      pc.mouse.SetPosition(step.x, step.y);
      break;
    case ScriptStep::Kind::Press:
      if (step.move_first) pc.mouse.SetPosition(step.x, step.y);
      pc.mouse.SetButtons(pc.mouse.Buttons() | step.buttons);
      break;
    case ScriptStep::Kind::Release:
      pc.mouse.SetButtons(0);
      break;
    case ScriptStep::Kind::Snap: {
      std::string why;
      if (!WritePng(step.file, RenderScreen(pc), &why) && !snap_error_)
        snap_error_ = "line " + std::to_string(step.line) + ": cannot write " + step.file +
                      (why.empty() ? "" : ": " + why);
      break;
    }
  }
}

}  // namespace qvs
