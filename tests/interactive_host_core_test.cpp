// The rules the window and the page share: the command line every
// program reads, and when an interactive host may sleep or must draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/common/option_parser.h"
#include "hosts/common/present_rule.h"
#include "pc/mouse_driver.h"

namespace qvs::test {
namespace {

using A = ParsedOptions::Action;

class NoInputHost : public Host {
 public:
  void Poll(Pc&) override {}
  void Pause(Pc&, double) override {}
  void Tone(Pc&, int, double) override {}
};

TEST(OptionParser, FollowsTheSameRulesForEveryProgram) {
  static constexpr KnownOption kSpecs[] = {{"--flag"}, {"--dir", true, ": a folder"}};
  struct Case {
    std::vector<std::string> args;
    A action;
    std::vector<std::pair<std::string, std::string>> options = {};
    std::vector<std::string> operands = {};
    std::string problem = {};
  };
  const Case cases[] = {
      {{}, A::Run},
      {{"--help"}, A::Help},
      {{"--version"}, A::Version},
      // Not alone, they are refused: the rest would be dropped unread.
      {{"--help", "x"}, A::Usage, {}, {}, "--help goes alone, with no other argument"},
      {{"a", "--flag", "--version", "--help"},
       A::Usage,
       {},
       {},
       "--version goes alone, with no other argument"},
      {{"--help", "--help"}, A::Usage, {}, {}, "--help goes alone, with no other argument"},
      {{"--flag", "a", "b"}, A::Run, {{"--flag", ""}}, {"a", "b"}},
      {{"a", "--flag"}, A::Run, {{"--flag", ""}}, {"a"}},
      {{"--dir", "x", "--dir=y"}, A::Run, {{"--dir", "x"}, {"--dir", "y"}}},
      {{"--dir="}, A::Run, {{"--dir", ""}}},
      {{"--dir"}, A::Usage, {}, {}, "--dir needs a value: a folder"},
      // A value may look like an option: it follows its option.
      {{"--dir", "--flag"}, A::Run, {{"--dir", "--flag"}}},
      {{"--flag=1"}, A::Usage, {}, {}, "unknown option '--flag=1'"},
      {{"--x"}, A::Usage, {}, {}, "unknown option '--x'"},
      {{"-f"}, A::Usage, {}, {}, "unknown option '-f'"},
      {{"--\x1b[2J"}, A::Usage, {}, {}, "unknown option '--\\x1b[2J'"},
      // "-" names standard input; after "--" nothing is an option.
      {{"-"}, A::Run, {}, {"-"}},
      {{"--", "--help", "-x", "--"}, A::Run, {}, {"--help", "-x", "--"}},
      {{"--flag", "--", "--flag"}, A::Run, {{"--flag", ""}}, {"--flag"}},
      {{"--x", "--help"}, A::Usage, {}, {}, "unknown option '--x'"},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const auto& a : c.args) what += "[" + a + "]";
    const ParsedOptions parsed = ParseOptions(c.args, kSpecs);
    EXPECT_EQ(parsed.action, c.action) << what;
    EXPECT_EQ(parsed.problem, c.problem) << what;
    if (c.action != A::Run) continue;
    EXPECT_EQ(parsed.options, c.options) << what;
    EXPECT_EQ(parsed.operands, c.operands) << what;
  }
  EXPECT_EQ(UsageMessage("qvsedit-run", "one script only", "usage: qvsedit-run SCRIPT"),
            "qvsedit-run: one script only\nusage: qvsedit-run SCRIPT\n");
}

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
