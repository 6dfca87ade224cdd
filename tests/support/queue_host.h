#pragma once
// A minimal host for unit tests of the screen layer: each poll hands over
// the next queued key; once the queue has been empty for a while the
// program is stopped, so a test can never hang.
#include <deque>

#include "pc/host_stop.h"
#include "screen/ends.h"
#include "pc/pc.h"

namespace qvs::test {

class QueueHost : public Host {
 public:
  std::deque<Key> keys;
  int polls = 0;
  int idle_polls_allowed = 1000;
  double paused_seconds = 0;
  int tones = 0;

  void Poll(Pc& pc) override {
    ++polls;
    if (!keys.empty()) {
      pc.keyboard.Push(keys.front());
      keys.pop_front();
      idle_ = 0;
    } else if (++idle_ > idle_polls_allowed) {
      throw HostStop{HostStop::Reason::InputExhausted};
    }
  }
  void Pause(Pc&, double seconds) override { paused_seconds += seconds; }
  void Tone(Pc&, int, double) override { ++tones; }

  void Type(std::string_view text) {
    for (char c : text) keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  }

 private:
  int idle_ = 0;
};

}  // namespace qvs::test
