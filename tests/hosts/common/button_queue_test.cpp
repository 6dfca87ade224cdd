// The interactive hosts' mouse buttons between polls: every press and
// release is seen for at least one poll, in order, where it happened.
#include "hosts/common/button_queue.h"

#include <chrono>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class ButtonQueueTest : public ::testing::Test {
 protected:
  // One poll `after` the previous one; returns the buttons it sees.
  int PollAfter(Clock::duration after) {
    now += after;
    return queue.AtPoll(now);
  }
  // Everything sampled at one poll `after` the previous one.
  struct Sample {
    int buttons;
    std::optional<PixelPoint> at;
    bool operator==(const Sample&) const = default;
  };
  Sample SampleAfter(Clock::duration after) {
    int buttons = PollAfter(after);
    return {buttons, queue.Position()};
  }
  static constexpr PixelPoint kHere{10, 20};
  Clock::time_point now{Clock::duration(1'000'000'000)};
  ButtonQueue queue;
};

TEST_F(ButtonQueueTest, AClickArrivingAllAtOnceIsSeenPressedThenReleased) {
  queue.Add(1, true, kHere);
  queue.Add(1, false, kHere);
  EXPECT_EQ(PollAfter(0ms), 1);
  EXPECT_EQ(PollAfter(40ms), 1);  // held for a second poll
  EXPECT_EQ(PollAfter(1ms), 0);
}

TEST_F(ButtonQueueTest, AChangeIsHeldForAShortTimeEvenWhenPollsAreFast) {
  queue.Add(2, true, kHere);
  queue.Add(2, false, kHere);
  EXPECT_EQ(PollAfter(0ms), 2);
  EXPECT_EQ(PollAfter(1ms), 2);
  EXPECT_EQ(PollAfter(1ms), 2);
  ASSERT_TRUE(queue.UntilNextChange(now).has_value());
  EXPECT_GT(*queue.UntilNextChange(now), Clock::duration::zero());
  EXPECT_EQ(PollAfter(ButtonQueue::kHoldTime), 0);
  EXPECT_FALSE(queue.UntilNextChange(now).has_value());
}

TEST_F(ButtonQueueTest, AnOrdinaryClickPassesUnchanged) {
  queue.Add(1, true, kHere);
  EXPECT_EQ(PollAfter(0ms), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(PollAfter(10ms), 1);
  queue.Add(1, false, kHere);
  EXPECT_EQ(PollAfter(10ms), 0);  // released at the first poll after
}

TEST_F(ButtonQueueTest, ButtonsCombineAndChangesKeepTheirOrder) {
  queue.Add(1, true, kHere);
  queue.Add(2, true, kHere);
  queue.Add(1, false, kHere);
  EXPECT_EQ(PollAfter(0ms), 1);
  EXPECT_EQ(PollAfter(50ms), 1);
  EXPECT_EQ(PollAfter(1ms), 3);
  EXPECT_EQ(PollAfter(50ms), 3);
  EXPECT_EQ(PollAfter(1ms), 2);
}

TEST_F(ButtonQueueTest, AReleaseOfAButtonNotDownIsNoChange) {
  queue.Add(4, false, kHere);  // pressed before the window had the pointer
  queue.Add(1, true, kHere);
  EXPECT_EQ(PollAfter(0ms), 1);  // not held back behind the no-op
}

// Each press and release is seen where it happened, in order, however
// fast the moves after it come; a move waits behind a change it follows.
TEST_F(ButtonQueueTest, EveryChangeIsSeenWhereItHappenedAndMovesFollowInOrder) {
  using P = PixelPoint;
  struct Event {
    enum { Down, Up, Move } what;
    int bit;
    P at;
  };
  struct Case {
    const char* name;
    std::vector<Event> burst;
    std::vector<Sample> seen;  // the distinct samples, in order
  };
  const P a{100, 100}, b{300, 300}, c{40, 400};
  const Case cases[] = {
      {"click then a fast move",
       {{Event::Down, 1, a}, {Event::Up, 1, a}, {Event::Move, 0, b}},
       {{1, a}, {0, a}, {0, b}}},
      {"two clicks at two places",
       {{Event::Down, 1, a}, {Event::Up, 1, a}, {Event::Down, 1, b}, {Event::Up, 1, b}},
       {{1, a}, {0, a}, {1, b}, {0, b}}},
      {"right click, moves, left click",
       {{Event::Down, 2, a},
        {Event::Up, 2, a},
        {Event::Move, 0, c},
        {Event::Move, 0, b},
        {Event::Down, 1, b},
        {Event::Up, 1, b},
        {Event::Move, 0, c}},
       {{2, a}, {0, a}, {1, b}, {0, b}, {0, c}}},
      {"a press, a drag, the release",
       {{Event::Down, 1, a}, {Event::Move, 0, c}, {Event::Up, 1, b}},
       {{1, a}, {0, b}}},
  };
  for (const Case& k : cases) {
    queue = ButtonQueue{};
    queue.Move(c);
    ASSERT_EQ(queue.Position(), c) << k.name << ": a move alone applies at once";
    for (const Event& e : k.burst) {
      if (e.what == Event::Move)
        queue.Move(e.at);
      else
        queue.Add(e.bit, e.what == Event::Down, e.at);
    }
    std::vector<Sample> seen;
    for (int poll = 0; poll < 40; ++poll) {
      Sample s = SampleAfter(5ms);
      if (seen.empty() || !(seen.back() == s)) seen.push_back(s);
    }
    ASSERT_EQ(seen.size(), k.seen.size()) << k.name;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].buttons, k.seen[i].buttons) << k.name << ", sample " << i;
      EXPECT_EQ(seen[i].at, k.seen[i].at) << k.name << ", sample " << i;
    }
    EXPECT_FALSE(queue.UntilNextChange(now).has_value()) << k.name;
  }
}

TEST_F(ButtonQueueTest, APositionIsKnownOnlyOnceThePointerWasSeen) {
  EXPECT_FALSE(queue.Position().has_value());
  queue.Add(1, true, kHere);
  EXPECT_FALSE(queue.Position().has_value()) << "a change waits for the poll";
  EXPECT_EQ(SampleAfter(0ms), (Sample{1, kHere}));
}

}  // namespace
}  // namespace qvs::test
