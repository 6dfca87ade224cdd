/*
 * Feeds queued input to the PC, one step per poll at most. The helpers turn keys, clicks and waits
 * into steps, and Poll takes them from the front, so a step held back for a later poll also holds
 * back those behind it.
 */
#include "support/input_queue_host.h"

#include "pc/host_stop.h"
#include "hosts/common/screen_rows.h"

namespace qvs::test {

void InputQueueHost::Press(std::initializer_list<Key> keys) {
  for (const Key& key : keys) Press(key);
}

void InputQueueHost::Type(std::string_view text) {
  for (char c : text) Press(Key::Char(static_cast<std::uint8_t>(c)));
}

void InputQueueHost::Input(MouseState mouse, std::string_view keys) {
  Step step;
  step.mouse = mouse;
  for (char c : keys) step.keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  Queue(std::move(step));
}

void InputQueueHost::Click(int x, int y, int buttons) {
  Input({buttons, x, y});
  Input({buttons, x, y});
  Input({0, x, y});
}

void InputQueueHost::Wait(int polls) {
  // An empty step still uses up a poll and resets the idle count.
  for (int i = 0; i < polls; ++i) Queue(Step{});
}

void InputQueueHost::Poll(Pc& pc) {
  ++polls;
  if (before_poll) before_poll(pc);
  if (wait_for_empty_buffer && pc.keyboard.Count() > 0) return;
  if (steps_.empty()) {
    if (on_idle) {
      on_idle(pc);
    } else if (++idle_ > idle_polls_allowed) {
      throw HostStop{HostStop::Reason::InputExhausted};
    }
    return;
  }
  idle_ = 0;
  if (steps_.front().at_poll > polls) return;  // waiting for its poll
  const Step step = std::move(steps_.front());
  steps_.pop_front();
  if (step.mouse) {
    pc.mouse.SetPosition(step.mouse->x, step.mouse->y);
    pc.mouse.SetButtons(step.mouse->buttons);
  }
  for (const Key& key : step.keys) pc.keyboard.Push(key);
  // Taken before the program can react to these keys, so it shows the screen they were typed at.
  if (keep_screens && !step.keys.empty()) screens_at_keys.push_back(ScreenRows(pc));
}

}  // namespace qvs::test
