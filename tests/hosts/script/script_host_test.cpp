// The scripted host: keys, the mouse, pauses and tones at the virtual
// times the script gives them.
#include "hosts/script/script_host.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "screen/procedures.h"
#include "screen/services.h"
#include "pc/host_stop.h"
#include "hosts/images/png_file.h"
#include "base/ends.h"

#include "savegame_fixture.h"
#include "scripted_pc.h"
#include "support/temp_dir.h"

namespace qvs::test {
namespace {

using Arrivals = std::vector<std::pair<std::int64_t, std::string>>;

TEST(ScriptHost, KeysArriveWhenTheirStepFallsDue) {
  // Both clocks must give the same arrival times; they differ in how many polls it takes to get
  // there.
  for (VirtualClock clock : {VirtualClock::StepEveryPoll, VirtualClock::JumpWhenIdle}) {
    Scripted s("key a F1\nwait 100\ntype xy\n", true, clock);
    // a comes at 50 and F1 at 100; the wait makes it 100 + 100 + 50 = 250 for x, and y follows at
    // 300. F1 arrives as a zero followed by its scan code 59.
    EXPECT_EQ(s.KeysUntilExhausted(),
              (Arrivals{{50, "a"}, {100, std::string{'\0', 59}}, {250, "x"}, {300, "y"}}));
    // The run stops 1000 ms after the last step.
    EXPECT_EQ(s.host.NowMs(), 1300);
    EXPECT_TRUE(s.host.Finished());
    if (clock == VirtualClock::StepEveryPoll) {
      EXPECT_EQ(s.host.Polls(), 1300);  // one millisecond per poll
    } else {
      EXPECT_LT(s.host.Polls(), 300);  // the idle stretches skipped
    }
  }
}

TEST(ScriptHost, RunOutTimes) {
  struct Case {
    const char* script;
    std::int64_t end_ms;
  };
  // The end is the last step's time, plus a wait after it, plus 1000: key a and wait 500 give 50 +
  // 500 + 1000 = 1550.
  const Case cases[] = {
      {"", 1000},
      {"# nothing but a comment\n", 1000},
      {"key a\n", 1050},
      {"wait 400\nkey a\n", 1450},
      {"key a\nwait 500\n", 1550},
      {"wait 300\n", 1300},
  };
  for (const Case& c : cases) {
    Scripted s(c.script);
    s.KeysUntilExhausted();
    EXPECT_EQ(s.host.NowMs(), c.end_ms) << c.script;
  }
}

TEST(ScriptHost, PauseTakesItsLengthAndCarriesOutDueStepsInOrder) {
  Scripted s("key a\nmove 10 10\nkey b\nmove 20 30\nkey c\n");
  Pause(s.pc, 0.2);  // steps at 50..200 fall due during the pause
  EXPECT_EQ(s.host.NowMs(), 200);
  // A pause moves the clock without polling. The move at 200 is carried out too: a step due at the
  // very end of a pause belongs to it.
  EXPECT_EQ(s.host.Polls(), 0);
  EXPECT_EQ(s.pc.mouse.X(), 20);
  EXPECT_EQ(s.pc.mouse.Y(), 30);
  EXPECT_EQ(s.pc.keyboard.Pop(), Key::Char('a'));
  EXPECT_EQ(s.pc.keyboard.Pop(), Key::Char('b'));
  // c is due at 250, still 50 ms away.
  EXPECT_FALSE(s.pc.keyboard.Pop().has_value());
  Pause(s.pc, 2);
  EXPECT_EQ(s.host.NowMs(), 2200);
  EXPECT_EQ(s.pc.keyboard.Pop(), Key::Char('c'));
  // The last step was carried out at 2200: the program polls on from there.
  EXPECT_TRUE(s.KeysUntilExhausted().empty());
  // The 1000 ms count from 2200, not from the 250 at which c was due.
  EXPECT_EQ(s.host.NowMs(), 3200);
}

TEST(ScriptHost, PauseNeverEndsTheRunButThePollAfterItDoes) {
  Scripted s("key a\n");
  Pause(s.pc, 0.05);
  // The key was carried out in the first pause, so the run is out at 1050; this pause goes far
  // past that without stopping.
  Pause(s.pc, 5);
  EXPECT_EQ(s.host.NowMs(), 5050);
  // The poll takes 1 ms and stops the run at once, although a is still in the keyboard buffer.
  EXPECT_THROW(ReadKey(s.pc), HostStop);
  EXPECT_EQ(s.host.NowMs(), 5051);
}

TEST(ScriptHost, PauseWithNoLengthTakesNoTime) {
  Scripted s("key a\n");
  // Zero and negative lengths leave the clock at 0 instead of turning it back.
  for (double seconds : {0.0, -3.0}) Pause(s.pc, seconds);
  EXPECT_EQ(s.host.NowMs(), 0);
  Pause(s.pc, 0.0494);  // rounded to the nearest millisecond
  EXPECT_EQ(s.host.NowMs(), 49);
}

TEST(ScriptHost, TonesTakeNoTimeAndAreCounted) {
  Scripted s("");
  // Two tones of a quarter second would take 500 ms if they ran on the clock.
  PlayTone(s.pc, 880, 0.25);
  PlayTone(s.pc, 880, 0.25);
  EXPECT_EQ(s.pc.tones_played, 2);
  EXPECT_EQ(s.host.NowMs(), 0);
}

TEST(ScriptHost, BurstFillsTheBufferAndTheRestIsDropped) {
  std::string keys = "burst";
  // Twenty keys, a to t, arrive in one step; the buffer keeps the first 15, a to o, and p to t are
  // lost.
  for (char c = 'a'; c < 'a' + 20; ++c) keys += std::string(" ") + c;
  Scripted s(keys + "\nkey z\n");
  Pause(s.pc, 0.05);
  EXPECT_EQ(s.pc.keyboard.Count(), KeyboardBuffer::kCapacity);
  Pause(s.pc, 0.05);  // the buffer is still full: z is dropped too
  std::string got;
  while (auto k = s.pc.keyboard.Pop()) got += static_cast<char>(k->ascii);
  EXPECT_EQ(got, "abcdefghijklmno");
}

TEST(ScriptHost, KeysTypedAheadWaitInTheBuffer) {
  Scripted s("type 12ab\nkey Enter\n");
  Pause(s.pc, 1);  // the program is busy while all five arrive
  // Changing the screen leaves the buffered keys alone, so ReadEntry finds 12ab and the Enter that
  // ends it.
  SetGraphicsScreen(s.pc);
  std::string text;
  ReadEntry(s.pc, text, 2, 71);
  EXPECT_EQ(text, "12ab");
}

TEST(ScriptHost, MouseStepsSeenThroughFunctionThree) {
  // The steps fall due at 50 for the move, 100 and 150 for the click, 200, 250 and 300 for the
  // presses and the release, 350 and 400 for the last click. Right is added to left, giving 1 + 2
  // = 3.
  Scripted s(
      "move 100 200\nclick 300 400 both\npress left\npress right\nrelease\n"
      "click 639 479\n");
  struct Reading {
    std::int64_t ms;
    int buttons, x, y;
    bool operator==(const Reading&) const = default;
  };
  std::vector<Reading> changes;
  // The mouse starts at the centre with no button down; starting last there keeps the untouched
  // state out of changes.
  Reading last{0, 0, 320, 240};
  try {
    // Nothing in the loop ends it: the stop comes as HostStop out of a poll, 1000 ms after the
    // last step.
    for (;;) {
      // Function 3 goes in by ax; the buttons come back in bx and the position in cx and dx. The
      // registers are set afresh each round because the call writes its answer into them.
      std::int16_t ax = 3, bx = 0, cx = 0, dx = 0;
      MouseCall(s.pc, ax, bx, cx, dx);
      Reading now{s.host.NowMs(), bx, cx, dx};
      if (now.buttons != last.buttons || now.x != last.x || now.y != last.y) changes.push_back(now);
      last = now;
    }
  } catch (const HostStop&) {
  }
  const std::vector<Reading> expected = {
      {50, 0, 100, 200},  {100, 3, 300, 400}, {150, 0, 300, 400}, {200, 1, 300, 400},
      {250, 3, 300, 400}, {300, 0, 300, 400}, {350, 1, 639, 479}, {400, 0, 639, 479},
  };
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(s.host.NowMs(), 1400);
}

TEST(ScriptHost, LineEntryPollsAdvanceTheClock) {
  Scripted s("type 42\nkey Enter\n");
  // 4, 2 and Enter come at 50, 100 and 150 ms, and the line is done when Enter arrives.
  EXPECT_EQ(ReadLine(s.pc, "? "), "42");
  EXPECT_EQ(s.host.NowMs(), 150);
  EXPECT_EQ(s.pc.text.RowText(1).substr(0, 4), "? 42");
}

TEST(ScriptHost, AdapterWithoutVgaRefusesTheGraphicsScreen) {
  Scripted no_vga("", false);
  EXPECT_FALSE(no_vga.pc.adapter.has_vga);
  EXPECT_THROW(SetGraphicsScreen(no_vga.pc), Failure);
  Scripted vga("");
  EXPECT_NO_THROW(SetGraphicsScreen(vga.pc));
}

TEST(ScriptHost, SnapWritesTheScreenWhenItFallsDue) {
  test::TempDir dir;
  const auto first = dir / "first.png", second = dir / "second.png";
  Scripted s("snap " + first.string() + "\nsnap " + second.string() + "\n");
  // This poll moves the clock to 1 ms; with the 49 ms below it stands at exactly 50, when first
  // falls due and second, due at 100, does not.
  ReadKey(s.pc);
  SetGraphicsScreen(s.pc);
  Pause(s.pc, 0.049);  // first falls due now, on the graphics screen
  EXPECT_FALSE(std::filesystem::exists(second));
  // A snap shows the mode at the time it falls due, so the switch back to text has to come before
  // the clock reaches 100.
  SetTextScreen(s.pc);
  Pause(s.pc, 0.05);
  EXPECT_FALSE(s.host.SnapError().has_value());
  auto a = ReadPng(first), b = ReadPng(second);
  ASSERT_TRUE(a.has_value());
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(a->width, kScreenWidth);
  EXPECT_EQ(a->height, kScreenHeight);
  EXPECT_EQ(b->width, kTextScreenWidth);
  EXPECT_EQ(b->height, kTextScreenHeight);
}

TEST(ScriptHost, SnapThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  Scripted s("key a\nsnap /nonexistent-dir/x.png\nkey b\n");
  auto keys = s.KeysUntilExhausted();
  // The failed snap takes its turn as a step, and the key after it still arrives.
  EXPECT_EQ(keys.size(), 2u);
  ASSERT_TRUE(s.host.SnapError().has_value());
  EXPECT_EQ(s.host.SnapError()->rfind("line 2: ", 0), 0u) << *s.host.SnapError();
}

TEST(ScriptHost, PollsAreCheap) {
  // A long idle stretch taken poll by poll: two million polls, far more
  // than any session.
  Scripted s("wait 1999950\nkey a\n", true, VirtualClock::StepEveryPoll);
  auto start = std::chrono::steady_clock::now();
  std::int64_t got_at = -1;
  while (got_at < 0) {
    // ReadKey gives back an empty text when no key has come, and on this clock each poll is one
    // millisecond, so the wait is walked through call by call.
    if (!ReadKey(s.pc).empty()) got_at = s.host.NowMs();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The wait of 1,999,950 plus the usual 50 before a step. At 100,000 polls per second that takes
  // the 20 seconds allowed below.
  EXPECT_EQ(got_at, 2'000'000);
  EXPECT_LT(seconds, 20.0) << "fewer than 100,000 polls per second";
}

}  // namespace
}  // namespace qvs::test
