#pragma once
// The rules the interactive hosts (the window and the page) share between
// taking in their platform's events and putting pixels on screen: where
// the program is to see the pointer, when a poll may sleep, and when a new
// frame is wanted. The interactive hosts' loop (interactive_host.h) keeps
// one.
#include <cstdint>
#include <optional>

#include "pc/pc.h"
#include "pc/text_cursor.h"
#include "hosts/common/button_queue.h"
#include "hosts/common/key_map.h"
#include "hosts/common/unread_input.h"

namespace qvs {

// What the program could see change between two polls.
struct Seen {
  std::uint64_t screen_version = 0;
  bool pointer_shown = false;
  int pointer_x = -1, pointer_y = -1;
  int keys_waiting = 0;
  std::optional<TextCursor> cursor;  // the text cursor as the host shows it
  bool operator==(const Seen&) const = default;
};

// `cursor`: the text cursor as it is to be drawn now (a host that blinks
// it passes nothing while it is dark).
Seen Look(const Pc& pc, std::optional<TextCursor> cursor);

class PresentRule {
 public:
  using Clock = ButtonQueue::Clock;

  KeystrokeMerger& Keystrokes() { return keystrokes_; }
  ButtonQueue& Buttons() { return buttons_; }
  const ButtonQueue& Buttons() const { return buttons_; }

  // As a poll begins, with `now` what the program shows: whether it has
  // done nothing since its last poll and no input may be waiting for it,
  // so the host may sleep. Then `*longest` is how long until a held-back
  // button change may go (nothing: no limit).
  bool MaySleep(const Pc& pc, const Seen& now, std::optional<Clock::duration>* longest);

  // After the poll's events: the buttons the program is to read now, and
  // the pointer where it is to see it.
  void HandOver(Pc& pc);
  // The pointer goes where the program is to see it: a move at once, a
  // click's place until the click has been seen.
  void ShowPointerWhereSeen(Pc& pc) const;
  // As the poll ends.
  void Polled(const Seen& now) { at_last_poll_ = now; }

  // Whether the screen shows something else than `now`.
  bool FrameWanted(const Seen& now) const;
  void Shown(const Seen& shown) { on_screen_ = shown; }
  // The screen was lost (resized, uncovered): the next frame is wanted.
  void ScreenLost() { on_screen_.reset(); }
  const std::optional<Seen>& OnScreen() const { return on_screen_; }

 private:
  KeystrokeMerger keystrokes_;
  ButtonQueue buttons_;
  UnreadInput unread_input_;
  std::optional<Seen> on_screen_;  // nothing until the first frame, or after a loss
  Seen at_last_poll_;
};

}  // namespace qvs
