// The host the tests drive the PC with: one step per poll, in order.
#include "support/input_queue_host.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/services.h"
#include "pc/host_stop.h"

namespace qvs::test {
namespace {

TEST(InputQueueHost, HandsOverOneStepPerPollInOrder) {
  InputQueueHost host;
  Pc pc(host);
  host.Type("ab");
  host.Input({button::Right, 30, 40}, "xy");
  host.PressAt(8, Key::Char('z'));
  std::vector<std::string> seen;  // at each poll: keys in the buffer, buttons, x
  for (int poll = 1; poll <= 8; ++poll) {
    host.Poll(pc);
    std::string keys;
    while (auto key = pc.keyboard.Pop()) keys += static_cast<char>(key->ascii);
    seen.push_back(keys + "/" + std::to_string(pc.mouse.Buttons()) + "/" +
                   std::to_string(pc.mouse.X()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a/0/320", "b/0/320", "xy/2/30", "/2/30", "/2/30",
                                            "/2/30", "/2/30", "z/2/30"}));
  EXPECT_EQ(host.polls, 8);
  EXPECT_TRUE(host.Empty());
}

TEST(InputQueueHost, StopsOnlyAfterTheAllowedIdlePolls) {
  for (int allowed : {0, 1, 5}) {
    InputQueueHost host;
    Pc pc(host);
    host.idle_polls_allowed = allowed;
    host.Press(Key::Char('k'));
    host.Wait(2);  // waits are no idle polls
    for (int i = 0; i < 3 + allowed; ++i) host.Poll(pc);
    EXPECT_THROW(host.Poll(pc), HostStop) << allowed;
  }
  InputQueueHost feeding;
  Pc pc(feeding);
  int fed = 0;
  feeding.on_idle = [&](Pc&) { ++fed; };
  for (int i = 0; i < 5000; ++i) feeding.Poll(pc);
  EXPECT_EQ(fed, 5000);
}

TEST(InputQueueHost, CanWaitForTheBufferToEmptyAndKeepTheScreens) {
  InputQueueHost host;
  Pc pc(host);
  host.wait_for_empty_buffer = true;
  host.keep_screens = true;
  host.Type("ab");
  WriteText(pc, "before");
  host.Poll(pc);
  host.Poll(pc);  // 'a' is still waiting: nothing more comes
  EXPECT_EQ(pc.keyboard.Count(), 1);
  EXPECT_EQ(ReadKey(pc), "a");  // the read polls: 'b' arrives now
  EXPECT_EQ(ReadKey(pc), "b");
  ASSERT_EQ(host.screens_at_keys.size(), 2u);
  EXPECT_EQ(host.screens_at_keys[0][0], "before");

  InputQueueHost stopping;
  Pc other(stopping);
  bool stop = false;
  stopping.before_poll = [&](Pc&) {
    if (stop) throw HostStop{HostStop::Reason::Signal};
  };
  stopping.Type("q");
  stop = true;
  EXPECT_THROW(stopping.Poll(other), HostStop);
  EXPECT_FALSE(stopping.Empty()) << "nothing was handed over";
}

}  // namespace
}  // namespace qvs::test
