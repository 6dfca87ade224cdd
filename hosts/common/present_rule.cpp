/*
 * Decides when a poll may sleep, what mouse state the program gets and whether a frame is due.
 * Sleeping is judged against the Seen kept from the last poll, drawing against the Seen last put
 * on screen, so the host must report both through Polled and Shown.
 */
#include "hosts/common/present_rule.h"

#include "pc/mouse_driver.h"

namespace qvs {

Seen Look(const Pc& pc, std::optional<TextCursor> cursor) {
  return Seen{pc.ScreenVersion(), pc.mouse.PointerShown(), pc.mouse.X(),
              pc.mouse.Y(),       pc.keyboard.Count(),     cursor};
}

bool PresentRule::MaySleep(const Pc& pc, const Seen& now, std::optional<Clock::duration>* longest) {
  // Keys the program took since its last poll count as a change: more may
  // be waiting, and it should get them without a sleep in between.
  bool program_moved = now.screen_version != at_last_poll_.screen_version ||
                       now.pointer_shown != at_last_poll_.pointer_shown ||
                       now.keys_waiting < at_last_poll_.keys_waiting;
  // Asked before the final test and not inside it: the call also records this poll's reading,
  // which a short circuit would skip.
  bool input_unread = unread_input_.MayBeUnread(pc);
  *longest = buttons_.UntilNextChange(Clock::now());
  // An empty optional compares unequal to zero, so having no limit does allow sleep.
  return !program_moved && !input_unread && *longest != Clock::duration::zero();
}

void PresentRule::HandOver(Pc& pc) {
  pc.mouse.SetButtons(buttons_.AtPoll(Clock::now()));
  ShowPointerWhereSeen(pc);
}

void PresentRule::ShowPointerWhereSeen(Pc& pc) const {
  if (auto at = buttons_.Position()) pc.mouse.SetPosition(at->x, at->y);
}

bool PresentRule::FrameWanted(const Seen& now) const {
  if (!on_screen_) return true;
  if (now.screen_version != on_screen_->screen_version) return true;
  if (now.pointer_shown != on_screen_->pointer_shown) return true;
  if (now.cursor != on_screen_->cursor) return true;
  return now.pointer_shown &&
         (now.pointer_x != on_screen_->pointer_x || now.pointer_y != on_screen_->pointer_y);
}

}  // namespace qvs
