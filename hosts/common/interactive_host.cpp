#include "hosts/common/interactive_host.h"

#include <chrono>
#include <cmath>

#include "pc/bios_clock.h"
#include "pc/mouse_driver.h"
#include "hosts/common/keyboard_pointer.h"

namespace qvs {

int ButtonBitInOrder(int index) {
  switch (index) {
    case 0:
      return button::Left;
    case 1:
      return button::Middle;
    case 2:
      return button::Right;
    default:
      return 0;
  }
}

InteractiveHost::InteractiveHost(const Style& style)
    : style_(style), pacer_(style.refresh_hz), blink_(Clock::now()) {}

bool InteractiveHost::WorkPointer(Pc& pc, const KeyPress& press) {
  if (!PointerKeysWork(pc)) return false;
  const PixelPoint now = pointer_to_.value_or(PixelPoint{pc.mouse.X(), pc.mouse.Y()});
  auto action = PointerKeyFor(press, now, pc.status.stars);
  if (!action) return false;
  rule_.Keystrokes().Swallow();
  switch (action->kind) {
    case PointerKeyAction::Move: {
      PointerMoved(pc, action->at);
      std::string place = PointerPlaceName(pc, action->at);
      if (place != place_said_) PointerLanded(pc, place);
      place_said_ = std::move(place);
      break;
    }
    case PointerKeyAction::LeftClick:
    case PointerKeyAction::RightClick: {
      // A press and a release at the place, as a mouse's click.
      const int bit = action->kind == PointerKeyAction::LeftClick ? button::Left : button::Right;
      ButtonChanged(pc, bit, true, action->at);
      ButtonChanged(pc, bit, false, action->at);
      // What it lands on next is said again: the click may change it.
      place_said_.clear();
      break;
    }
  }
  return true;
}

void InteractiveHost::KeyPressed(Pc& pc, const KeyPress& press) {
  if (WorkPointer(pc, press)) return;
  // A full buffer drops the key, as the BIOS does.
  if (auto key = rule_.Keystrokes().OnPress(press)) pc.keyboard.Push(*key);
}

void InteractiveHost::TextTyped(Pc& pc, std::string_view utf8) {
  for (Key key : rule_.Keystrokes().OnText(utf8)) pc.keyboard.Push(key);
}

void InteractiveHost::PointerMoved(Pc& pc, PixelPoint at) { ButtonChanged(pc, 0, false, at); }

void InteractiveHost::ButtonChanged(Pc& pc, int bit, bool down, PixelPoint at) {
  // Each change keeps the place it happened at.
  pointer_to_ = at;
  if (bit) {
    rule_.Buttons().Add(bit, down, at);
  } else {
    rule_.Buttons().Move(at);
  }
  rule_.ShowPointerWhereSeen(pc);
}

// A host that blinks the cursor leaves it out of the frame while it is
// dark: lit or not is part of what is seen.
Seen InteractiveHost::Look(const Pc& pc) const {
  std::optional<TextCursor> cursor;
  if (!style_.blinks_cursor || blink_.On(Clock::now())) cursor = HardwareCursor(pc);
  return qvs::Look(pc, cursor);
}

void InteractiveHost::Present(Pc& pc) {
  Seen shown = Look(pc);
  Show(pc, shown, rule_.OnScreen());
  rule_.Shown(shown);
  pacer_.Presented(Clock::now());
}

void InteractiveHost::PresentIfDue(Pc& pc) {
  if (style_.frames_at_polls && FrameWanted(pc) && pacer_.Due(Clock::now())) Present(pc);
}

void InteractiveHost::PresentIfWanted(Pc& pc) {
  if (FrameWanted(pc)) Present(pc);
}

Wait InteractiveHost::UntilDue(const Pc& pc, Clock::time_point now) const {
  Wait wait = rule_.Buttons().UntilNextChange(now);
  if (style_.frames_at_polls && FrameWanted(pc)) wait = Earliest(wait, pacer_.UntilDue(now));
  if (style_.blinks_cursor && HardwareCursor(pc)) wait = Earliest(wait, blink_.UntilChange(now));
  return wait;
}

void InteractiveHost::Rest(Pc& pc, Wait longest) {
  // A page is painted only while it has its turn: the frame goes first.
  if (!style_.frames_at_polls) PresentIfWanted(pc);
  SleepUntilEvent(pc, Earliest(longest, UntilDue(pc, Clock::now())));
  awake_since_ = Clock::now();
}

void InteractiveHost::TakeIn(Pc& pc) {
  TakeEvents(pc);
  Settle(pc);
}

void InteractiveHost::Poll(Pc& pc) {
  std::optional<Clock::duration> button_wait;
  if (rule_.MaySleep(pc, Look(pc), &button_wait)) {
    // Nothing new from the program: sleep until an event (at once if one
    // is waiting) or until something falls due.
    Rest(pc, button_wait);
  } else if (style_.longest_run && Clock::now() - awake_since_ >= *style_.longest_run) {
    Rest(pc, Clock::duration::zero());
  }
  TakeIn(pc);
  if (stop_) throw HostStop{*stop_};
  rule_.HandOver(pc);
  PresentIfDue(pc);
  rule_.Polled(Look(pc));
}

void InteractiveHost::Pause(Pc& pc, double seconds) {
  double length = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kLongestPauseSeconds) : 0.0;
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(length));
  // Keys typed meanwhile wait in the buffer, as on the PC.
  for (;;) {
    TakeIn(pc);
    // A stop ends the pause early; the next poll ends the program.
    if (stop_) return;
    PresentIfDue(pc);
    auto now = Clock::now();
    if (now >= deadline) return;
    Rest(pc, deadline - now);
  }
}

void InteractiveHost::Tone(Pc&, int hz, double ticks) {
  if (!std::isfinite(ticks) || ticks <= 0) return;
  Sound(hz, ticks / kBiosTicksPerSecond);
}

}  // namespace qvs
