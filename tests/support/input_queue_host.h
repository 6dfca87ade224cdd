#pragma once
// The host the tests drive the PC with: a queue of input, one step handed
// over per poll, and a record of what the program asked of the host.
//
// A step holds keys for the keyboard buffer and, if given, the mouse state
// (buttons, x, y) to set. Steps go out in the order they were queued; one
// made for a given poll waits for it. Once nothing is queued, a poll is
// idle: after `idle_polls_allowed` idle polls in a row the run is stopped
// with HostStop{InputExhausted}, so a test can never hang, unless `on_idle`
// is set, which then runs at every idle poll instead.
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"

namespace qvs::test {

struct MouseState {
  int buttons = 0;  // button::Left | button::Right | ...
  int x = 0, y = 0;
};

class InputQueueHost : public Host {
 public:
  struct Step {
    std::vector<Key> keys;
    std::optional<MouseState> mouse;
    int at_poll = 0;  // 0: the next poll; else the poll (counted from 1)
  };

  // --- Input -----------------------------------------------------------
  void Queue(Step step) { steps_.push_back(std::move(step)); }
  // One key per poll.
  void Press(Key key) { Queue(Step{{key}, std::nullopt, 0}); }
  void Press(std::initializer_list<Key> keys);
  void Type(std::string_view text);
  // A key at poll `poll`, counted from 1 over the run.
  void PressAt(int poll, Key key) { Queue(Step{{key}, std::nullopt, poll}); }
  // One poll: the mouse state, and all of `keys` at once.
  void Input(MouseState mouse, std::string_view keys = {});
  // Pressed at (x, y) for two polls, so a pass of the editing loop (a key
  // poll, then a pointer poll) sees it whatever poll it starts on, then
  // released there.
  void Click(int x, int y, int buttons = button::Left);
  // Polls that hand over nothing (and are not idle: the queue goes on).
  void Wait(int polls);
  bool Empty() const { return steps_.empty(); }
  void Clear() { steps_.clear(); }

  // --- Policy ----------------------------------------------------------
  int idle_polls_allowed = 1000;
  std::function<void(Pc&)> on_idle;
  // Runs first at every poll, e.g. to stop the run as a signal would.
  std::function<void(Pc&)> before_poll;
  // Hand over the next step only once the program has taken every key of
  // the one before, so no key is lost to a full buffer.
  bool wait_for_empty_buffer = false;
  // Keep the screen as it stands at every poll that hands over keys.
  bool keep_screens = false;

  // --- What the program did --------------------------------------------
  int polls = 0;
  int tones = 0;
  double paused_seconds = 0;
  // With keep_screens: ScreenRows at each poll that handed over keys.
  std::vector<std::vector<std::string>> screens_at_keys;

  void Poll(Pc& pc) override;
  void Pause(Pc&, double seconds) override { paused_seconds += seconds; }
  void Tone(Pc&, int, double) override { ++tones; }

 private:
  std::deque<Step> steps_;
  int idle_ = 0;
};

}  // namespace qvs::test
