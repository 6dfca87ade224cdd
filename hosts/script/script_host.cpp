#include "hosts/script/script_host.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pc/bios_clock.h"
#include "hosts/images/cursor_note.h"
#include "hosts/images/png_file.h"
#include "hosts/images/screen_image.h"

namespace qvs {

namespace {

// After the last step the program gets this long to settle before the run
// is called over.
constexpr std::int64_t kIdleMs = 1000;

// The program's idle loops take one poll (a wait for a key or a button) or
// two (the editing loop reads the keyboard, then the mouse) to come round.
// A jump by a multiple of 12 polls lands at the same point of any loop of
// up to four, so the next step meets the program exactly where it would
// have met it poll by poll. Twice that many quiet polls in a row show the
// loop is idle and not merely between two changes.
constexpr std::int64_t kPollCycle = 12;
constexpr int kQuietPollsBeforeJump = 2 * kPollCycle;

}  // namespace

ScriptHost::ScriptHost(Script script, VirtualClock clock)
    : script_(std::move(script)), clock_(clock) {
  if (script_.steps.empty()) idle_deadline_ms_ = script_.trailing_wait_ms + kIdleMs;
}

void ScriptHost::Poll(Pc& pc) {
  ++polls_;
  if (clock_ == VirtualClock::JumpWhenIdle) JumpIfIdle(pc);
  Advance(pc, 1);
  if (next_step_ == script_.steps.size() && now_ms_ >= idle_deadline_ms_)
    throw HostStop{HostStop::Reason::InputExhausted};
  marks_ = PcMarks::Of(pc);
}

// Until the next step falls due (or the run's end, after the last), only a
// step can change what the program sees: tones take no time here and a
// pause runs its length at once. So a program that polled on and changed
// nothing for a while goes on doing so, and the skipped polls would only
// have repeated its loop.
void ScriptHost::JumpIfIdle(const Pc& pc) {
  const bool quiet = !disturbed_ && PcMarks::Of(pc) == marks_;
  disturbed_ = false;
  quiet_polls_ = quiet ? quiet_polls_ + 1 : 0;
  if (quiet_polls_ < kQuietPollsBeforeJump) return;
  const std::int64_t next = Finished() ? idle_deadline_ms_ : script_.steps[next_step_].due_ms;
  const std::int64_t polls_left = next - now_ms_;  // this poll is the first of them
  if (polls_left <= kPollCycle) return;
  now_ms_ += (polls_left - 1) / kPollCycle * kPollCycle;
}

void ScriptHost::Pause(Pc& pc, double seconds) {
  disturbed_ = true;
  // NaN and negative lengths take no time; absurd ones are capped so the
  // clock cannot overflow.
  double ms = seconds * 1000.0;
  if (!(ms > 0)) return;
  Advance(pc, std::llround(std::min(ms, kLongestPauseSeconds * 1000.0)));
}

void ScriptHost::Tone(Pc&, int, double) { disturbed_ = true; }

void ScriptHost::Advance(Pc& pc, std::int64_t ms) {
  now_ms_ += ms;
  const auto& steps = script_.steps;
  if (next_step_ == steps.size() || steps[next_step_].due_ms > now_ms_) return;
  disturbed_ = true;
  while (next_step_ < steps.size() && steps[next_step_].due_ms <= now_ms_)
    CarryOut(pc, steps[next_step_++]);
  if (next_step_ == steps.size()) idle_deadline_ms_ = now_ms_ + script_.trailing_wait_ms + kIdleMs;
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
      if (!WritePng(step.file, RenderScreen(pc), &why, CursorNotes(pc)) && !snap_error_)
        snap_error_ = "line " + std::to_string(step.line) + ": cannot write " +
                      Printable(step.file) + (why.empty() ? "" : ": " + Printable(why));
      break;
    }
  }
}

}  // namespace qvs
