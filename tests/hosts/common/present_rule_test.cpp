// When an interactive host may sleep or must draw.
#include "hosts/common/present_rule.h"

#include <gtest/gtest.h>

#include "pc/mouse_driver.h"

namespace qvs::test {
namespace {

class NoInputHost : public Host {
 public:
  void Poll(Pc&) override {}
  void Pause(Pc&, double) override {}
  void Tone(Pc&, int, double) override {}
};

TEST(PresentRule, WantsAFrameForWhatTheScreenDoesNotShowYet) {
  Seen shown{7, true, 10, 20, 0, std::nullopt};
  struct Case {
    const char* what;
    Seen now;
    bool wanted;
  };
  Seen hidden = shown;
  hidden.pointer_shown = false;
  const Case cases[] = {
      {"the same", shown, false},
      {"keys waiting alone", Seen{7, true, 10, 20, 3, std::nullopt}, false},
      {"the screen changed", Seen{8, true, 10, 20, 0, std::nullopt}, true},
      {"the pointer moved", Seen{7, true, 11, 20, 0, std::nullopt}, true},
      {"the pointer hidden", hidden, true},
      {"the cursor lit", Seen{7, true, 10, 20, 0, TextCursor{2, 3, 7}}, true},
  };
  PresentRule rule;
  EXPECT_TRUE(rule.FrameWanted(shown)) << "nothing shown yet";
  rule.Shown(shown);
  for (const auto& c : cases) EXPECT_EQ(rule.FrameWanted(c.now), c.wanted) << c.what;

  // A hidden pointer moving is nothing to show.
  PresentRule quiet;
  quiet.Shown(hidden);
  Seen moved = hidden;
  moved.pointer_x = 99;
  EXPECT_FALSE(quiet.FrameWanted(moved));
  quiet.ScreenLost();
  EXPECT_TRUE(quiet.FrameWanted(moved));
}

TEST(PresentRule, SleepsOnlyWhenTheProgramHasDoneNothingAndNoInputMayBeUnread) {
  NoInputHost host;
  Pc pc(host);
  PresentRule rule;
  std::optional<PresentRule::Clock::duration> longest;
  auto poll = [&] {
    const bool may = rule.MaySleep(pc, Look(pc, std::nullopt), &longest);
    rule.HandOver(pc);
    rule.Polled(Look(pc, std::nullopt));
    return may;
  };
  // What the first poll finds was there from the start: nothing new.
  EXPECT_TRUE(poll());
  EXPECT_FALSE(longest) << "no button change held back: no limit";

  // A key arrives: the host stays awake while the program may still read it.
  pc.keyboard.Push(Key::Char('a'));
  for (int i = 0; i < UnreadInput::kPollsAwake; ++i) EXPECT_FALSE(poll()) << "poll " << i;
  // The program took it: that too is a change to wake for.
  (void)pc.keyboard.Pop();
  EXPECT_FALSE(poll());

  // A click arriving all at once: the press is held back for the program
  // to see, so the sleep is bounded by when the release may go.
  for (int i = 0; i < 2 * UnreadInput::kPollsAwake; ++i) poll();
  ASSERT_TRUE(poll());
  rule.Buttons().Add(button::Left, true, PixelPoint{5, 6});
  rule.Buttons().Add(button::Left, false, PixelPoint{5, 6});
  rule.HandOver(pc);
  EXPECT_EQ(pc.mouse.Buttons(), button::Left);
  EXPECT_EQ(pc.mouse.X(), 5);
  EXPECT_EQ(pc.mouse.Y(), 6);
  rule.Polled(Look(pc, std::nullopt));
  EXPECT_FALSE(rule.MaySleep(pc, Look(pc, std::nullopt), &longest)) << "input just arrived";
  ASSERT_TRUE(longest);
  EXPECT_GT(*longest, PresentRule::Clock::duration::zero());
}

}  // namespace
}  // namespace qvs::test
