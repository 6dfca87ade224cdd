// The window host's timing and bookkeeping, free of SDL: frame pacing,
// mouse buttons between polls, the end report, arguments and tones.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "hosts/sdl/button_queue.h"
#include "hosts/sdl/command_line.h"
#include "hosts/sdl/end_report.h"
#include "hosts/sdl/frame_pacer.h"
#include "hosts/sdl/square_wave.h"

namespace qvs {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(SdlFramePacer, AtMostOneFramePerRefresh) {
  FramePacer pacer(50);  // 20 ms
  Clock::time_point t{Clock::duration(1'000'000'000)};
  EXPECT_TRUE(pacer.Due(t));  // the first frame goes at once
  pacer.Presented(t);
  EXPECT_FALSE(pacer.Due(t + 19ms));
  EXPECT_EQ(pacer.UntilDue(t + 15ms), std::chrono::duration_cast<Clock::duration>(5ms));
  EXPECT_TRUE(pacer.Due(t + 20ms));
  EXPECT_EQ(pacer.UntilDue(t + 30ms), Clock::duration::zero());
  // A display that reports no rate paces at 60 Hz.
  EXPECT_EQ(FramePacer(0).Interval(), FramePacer(60).Interval());
}

class SdlButtonQueueTest : public ::testing::Test {
 protected:
  // One poll `after` the previous one; returns the buttons it sees.
  int PollAfter(Clock::duration after) {
    now += after;
    return queue.AtPoll(now);
  }
  Clock::time_point now{Clock::duration(1'000'000'000)};
  ButtonQueue queue;
};

TEST_F(SdlButtonQueueTest, AClickArrivingAllAtOnceIsSeenPressedThenReleased) {
  queue.Add(1, true);
  queue.Add(1, false);
  EXPECT_EQ(PollAfter(0ms), 1);
  EXPECT_EQ(PollAfter(40ms), 1);  // held for a second poll
  EXPECT_EQ(PollAfter(1ms), 0);
}

TEST_F(SdlButtonQueueTest, AChangeIsHeldForAShortTimeEvenWhenPollsAreFast) {
  queue.Add(2, true);
  queue.Add(2, false);
  EXPECT_EQ(PollAfter(0ms), 2);
  EXPECT_EQ(PollAfter(1ms), 2);
  EXPECT_EQ(PollAfter(1ms), 2);
  ASSERT_TRUE(queue.UntilNextChange(now).has_value());
  EXPECT_GT(*queue.UntilNextChange(now), Clock::duration::zero());
  EXPECT_EQ(PollAfter(ButtonQueue::kHoldTime), 0);
  EXPECT_FALSE(queue.UntilNextChange(now).has_value());
}

TEST_F(SdlButtonQueueTest, AnOrdinaryClickPassesUnchanged) {
  queue.Add(1, true);
  EXPECT_EQ(PollAfter(0ms), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(PollAfter(10ms), 1);
  queue.Add(1, false);
  EXPECT_EQ(PollAfter(10ms), 0);  // released at the first poll after
}

TEST_F(SdlButtonQueueTest, ButtonsCombineAndChangesKeepTheirOrder) {
  queue.Add(1, true);
  queue.Add(2, true);
  queue.Add(1, false);
  EXPECT_EQ(PollAfter(0ms), 1);
  EXPECT_EQ(PollAfter(50ms), 1);
  EXPECT_EQ(PollAfter(1ms), 3);
  EXPECT_EQ(PollAfter(50ms), 3);
  EXPECT_EQ(PollAfter(1ms), 2);
}

TEST_F(SdlButtonQueueTest, AReleaseOfAButtonNotDownIsNoChange) {
  queue.Add(4, false);  // pressed before the window had the pointer
  queue.Add(1, true);
  EXPECT_EQ(PollAfter(0ms), 1);  // not held back behind the no-op
}

TEST(SdlEndReport, NonBlankRowsTrimmedWithUnprintableCodesShown) {
  TextScreen text;
  text.SetPosition(2, 3);
  for (char c : std::string("Hello  ")) text.PutChar(static_cast<std::uint8_t>(c));
  text.SetPosition(4, 1);
  for (std::uint8_t c : {std::uint8_t{'a'}, std::uint8_t{0}, std::uint8_t{'b'},
                         std::uint8_t{200}, std::uint8_t{7}, std::uint8_t{127}}) {
    text.PutChar(c);
  }
  text.SetPosition(25, 80);
  text.PutChar('z');
  EXPECT_EQ(EndReport(text), "  Hello\na b???\n" + std::string(79, ' ') + "z\n");
}

TEST(SdlEndReport, ABlankScreenPrintsNothing) {
  TextScreen text;
  text.SetPosition(5, 5);
  text.PutChar(0);  // code 0 shows as a blank
  EXPECT_EQ(EndReport(text), "");
}

TEST(SdlCommandLine, AFolderOrSaveFileTheWindowsOptionsAndNoBackup) {
  using A = CommandLine::Action;
  struct Case {
    std::vector<std::string> args;
    A action;
    std::optional<std::string> target = std::nullopt;
    bool fullscreen = false;
    ScaleMode scale = ScaleMode::Whole;
    bool backup = true;
  };
  const Case cases[] = {
      {{}, A::Run},
      {{"--help"}, A::Help},
      {{"--version"}, A::Version},
      {{"--no-backup"}, A::Run, std::nullopt, false, ScaleMode::Whole, false},
      {{"--no-backup", "--no-backup"}, A::Run, std::nullopt, false, ScaleMode::Whole, false},
      {{"-h"}, A::Usage},
      {{"SAVE7.GAM"}, A::Run, "SAVE7.GAM"},
      {{"/games/quelvast"}, A::Run, "/games/quelvast"},
      {{""}, A::Usage},
      {{"--help", "--version"}, A::Usage},
      {{"--version", "x"}, A::Usage},
      {{"--no-backup", "--help"}, A::Usage},
      {{"--no-backup", "SAVE7.GAM"}, A::Run, "SAVE7.GAM", false, ScaleMode::Whole, false},
      {{"--backup"}, A::Usage},
      {{"--fullscreen"}, A::Run, std::nullopt, true},
      {{"--scale", "fill", "game"}, A::Run, "game", false, ScaleMode::Fill},
      {{"--scale=whole", "--fullscreen"}, A::Run, std::nullopt, true, ScaleMode::Whole},
      {{"--scale=fill", "--scale", "whole"}, A::Run, std::nullopt, false, ScaleMode::Whole},
      {{"--scale"}, A::Usage},
      {{"--scale", "big"}, A::Usage},
      {{"--scale=", "game"}, A::Usage},
      {{"--fast"}, A::Usage},
      {{"game", "other"}, A::Usage},
      {{"game", "--help"}, A::Usage},
      // After "--" a name may start with a dash.
      {{"--", "-odd"}, A::Run, "-odd"},
      {{"--", "--fullscreen"}, A::Run, "--fullscreen"},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const auto& a : c.args) what += "[" + a + "]";
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << what;
    if (c.action == A::Usage) {
      EXPECT_FALSE(line.problem.empty()) << what;
      continue;
    }
    if (c.action != A::Run) continue;
    EXPECT_EQ(line.target, c.target) << what;
    EXPECT_EQ(line.fullscreen, c.fullscreen) << what;
    EXPECT_EQ(line.scale, c.scale) << what;
    EXPECT_EQ(line.backup, c.backup) << what;
  }
  EXPECT_EQ(UsageLine().find('\n'), std::string::npos);
  // The message names what is wrong.
  EXPECT_NE(ParseCommandLine({"--fast"}).problem.find("--fast"), std::string::npos);
  EXPECT_NE(ParseCommandLine({"--scale", "big"}).problem.find("big"), std::string::npos);
}

TEST(SdlSquareWave, FullPeriodsAtTheTonesFrequencyForItsLength) {
  // 880 Hz for 0.25 ticks, the star move's refusal beep.
  auto samples = SquareWave(880, 0.25 / 18.2, 44100, 1000);
  EXPECT_EQ(samples.size(), 606u);  // 13.7 ms
  int flips = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) flips += samples[i] != samples[i - 1];
  EXPECT_NEAR(flips, 2 * 880 * 606 / 44100.0, 1.0);
  for (auto s : samples) EXPECT_TRUE(s == 1000 || s == -1000);

  // 1000 Hz at 8000 samples a second: 4 high, 4 low.
  auto exact = SquareWave(1000, 0.002, 8000, 5);
  EXPECT_EQ(exact, (std::vector<std::int16_t>{5, 5, 5, 5, -5, -5, -5, -5, 5, 5, 5, 5, -5, -5,
                                              -5, -5}));
}

TEST(SdlSquareWave, SilentForToneThatCannotSound) {
  EXPECT_TRUE(SquareWave(0, 1.0, 44100, 1000).empty());
  EXPECT_TRUE(SquareWave(-5, 1.0, 44100, 1000).empty());
  EXPECT_TRUE(SquareWave(30000, 1.0, 44100, 1000).empty());  // above what the rate carries
  EXPECT_TRUE(SquareWave(880, 0.0, 44100, 1000).empty());
  EXPECT_TRUE(SquareWave(880, -1.0, 44100, 1000).empty());
  EXPECT_EQ(SquareWave(100, 1e9, 1000, 1).size(), 60'000u);  // capped at a minute
}

}  // namespace
}  // namespace qvs
