// The window host's timing and bookkeeping, free of SDL: frame pacing,
// mouse buttons between polls, the end report, arguments and tones.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "hosts/common/button_queue.h"
#include "hosts/sdl/command_line.h"
#include "hosts/common/end_report.h"
#include "hosts/common/frame_pacer.h"
#include "hosts/sdl/no_window_reason.h"
#include "hosts/sdl/save_and_quit.h"
#include "hosts/sdl/square_wave.h"
#include "hosts/sdl/title_note.h"

namespace qvs::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(SdlFramePacer, AtMostOneFramePerRefresh) {
  // At 50 frames a second the interval is 1000 / 50 = 20 ms, and the times below are measured
  // against it.
  FramePacer pacer(50);  // 20 ms
  // Time is passed in as an argument, so the test steps through fixed instants and never sleeps or
  // reads the real clock.
  Clock::time_point t{Clock::duration(1'000'000'000)};
  EXPECT_TRUE(pacer.Due(t));  // the first frame goes at once
  pacer.Presented(t);
  EXPECT_FALSE(pacer.Due(t + 19ms));
  // 15 ms after the last frame, 5 of the 20 are left. The cast puts both sides in the clock's own
  // duration type.
  EXPECT_EQ(pacer.UntilDue(t + 15ms), std::chrono::duration_cast<Clock::duration>(5ms));
  EXPECT_TRUE(pacer.Due(t + 20ms));
  // Ten milliseconds overdue gives a wait of zero, not of -10 ms, so a caller can sleep for the
  // result as it stands.
  EXPECT_EQ(pacer.UntilDue(t + 30ms), Clock::duration::zero());
  // A display that reports no rate paces at 60 Hz.
  EXPECT_EQ(FramePacer(0).Interval(), FramePacer(60).Interval());
}

// Keeps one queue and one hand-driven clock for each test. Add and Move take no time, so only the
// polls move the clock on, and everything added between two polls counts as one burst.
class SdlButtonQueueTest : public ::testing::Test {
 protected:
  // One poll `after` the previous one; returns the buttons it sees.
  int PollAfter(Clock::duration after) {
    // The clock moves before the poll, so PollAfter(0ms) polls at the current instant, and a later
    // UntilNextChange(now) asks from the time of the last poll.
    now += after;
    return queue.AtPoll(now);
  }
  // Everything sampled at one poll `after` the previous one.
  struct Sample {
    int buttons;
    std::optional<PixelPoint> at;
    // Compares buttons and position together. The burst test relies on this to tell a new sample
    // from a repeated one.
    bool operator==(const Sample&) const = default;
  };
  Sample SampleAfter(Clock::duration after) {
    // The poll has to come first, because it applies a waiting change along with its position.
    // Read earlier, Position would still give the point of the previous poll.
    int buttons = PollAfter(after);
    return {buttons, queue.Position()};
  }
  static constexpr PixelPoint kHere{10, 20};
  Clock::time_point now{Clock::duration(1'000'000'000)};
  ButtonQueue queue;
};

// Without the queue, a press and release that both arrive before a poll would cancel out and the
// click would be lost. Here the press shows at the first two polls and the release at the third,
// 41 ms after the press.
TEST_F(SdlButtonQueueTest, AClickArrivingAllAtOnceIsSeenPressedThenReleased) {
  queue.Add(1, true, kHere);
  queue.Add(1, false, kHere);
  EXPECT_EQ(PollAfter(0ms), 1);
  EXPECT_EQ(PollAfter(40ms), 1);  // held for a second poll
  EXPECT_EQ(PollAfter(1ms), 0);
}

// Being seen by two polls is not enough for a change to give way. At 0, 1 and 2 ms three polls
// have seen the press, yet the release still waits because too little time has passed.
TEST_F(SdlButtonQueueTest, AChangeIsHeldForAShortTimeEvenWhenPollsAreFast) {
  queue.Add(2, true, kHere);
  queue.Add(2, false, kHere);
  EXPECT_EQ(PollAfter(0ms), 2);
  EXPECT_EQ(PollAfter(1ms), 2);
  EXPECT_EQ(PollAfter(1ms), 2);
  // The wait must exist before the next line dereferences it, so a missing one ends the test here.
  ASSERT_TRUE(queue.UntilNextChange(now).has_value());
  EXPECT_GT(*queue.UntilNextChange(now), Clock::duration::zero());
  EXPECT_EQ(PollAfter(ButtonQueue::kHoldTime), 0);
  // With the release applied nothing is waiting, and the queue reports that as no value rather
  // than a wait of zero.
  EXPECT_FALSE(queue.UntilNextChange(now).has_value());
}

// Holding applies only to a change that comes too soon after another. This button has been down
// for 100 ms and eleven polls when the release is added, so nothing delays it.
TEST_F(SdlButtonQueueTest, AnOrdinaryClickPassesUnchanged) {
  queue.Add(1, true, kHere);
  EXPECT_EQ(PollAfter(0ms), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(PollAfter(10ms), 1);
  queue.Add(1, false, kHere);
  EXPECT_EQ(PollAfter(10ms), 0);  // released at the first poll after
}

// The result is a sum of button bits: 1 down gives 1, 2 joining it gives 3, and 1 going up leaves
// 2. Each state lasts for two polls, here 50 ms apart, and gives way at the poll 1 ms later.
TEST_F(SdlButtonQueueTest, ButtonsCombineAndChangesKeepTheirOrder) {
  queue.Add(1, true, kHere);
  queue.Add(2, true, kHere);
  queue.Add(1, false, kHere);
  EXPECT_EQ(PollAfter(0ms), 1);
  EXPECT_EQ(PollAfter(50ms), 1);
  EXPECT_EQ(PollAfter(1ms), 3);
  EXPECT_EQ(PollAfter(50ms), 3);
  EXPECT_EQ(PollAfter(1ms), 2);
}

// The stray release of button 4 must be dropped when added. Were it queued as a change, the first
// poll would spend its turn on it and show 0, and the press of 1 would have to wait.
TEST_F(SdlButtonQueueTest, AReleaseOfAButtonNotDownIsNoChange) {
  queue.Add(4, false, kHere);  // pressed before the window had the pointer
  queue.Add(1, true, kHere);
  EXPECT_EQ(PollAfter(0ms), 1);  // not held back behind the no-op
}

// Each press and release is seen where it happened, in order, however
// fast the moves after it come; a move waits behind a change it follows.
TEST_F(SdlButtonQueueTest, EveryChangeIsSeenWhereItHappenedAndMovesFollowInOrder) {
  using P = PixelPoint;
  // One pointer event of a burst. A Move uses only its position, so the table gives it a bit of 0.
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
  // A move that is overtaken before it can be shown leaves no sample of its own. In the third case
  // c and b both wait behind the held release at a, and the next press at b then shows as {1, b}
  // directly. In the drag case the release at b replaces the move to c in the same way.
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
    // Each case starts with an empty queue, while the clock simply runs on from the case before.
    queue = ButtonQueue{};
    // Nothing is waiting yet, so this move takes effect without a poll. It also gives the pointer
    // a known place before the burst; the first poll then applies the press, so this place never
    // appears among the samples.
    queue.Move(c);
    ASSERT_EQ(queue.Position(), c) << k.name << ": a move alone applies at once";
    // The whole burst goes in before any poll, which is the hardest case for keeping the order.
    for (const Event& e : k.burst) {
      if (e.what == Event::Move)
        queue.Move(e.at);
      else
        queue.Add(e.bit, e.what == Event::Down, e.at);
    }
    std::vector<Sample> seen;
    // Forty polls 5 ms apart cover 200 ms, enough for the longest burst here to play out. The
    // check for an empty queue at the end of the case confirms it.
    for (int poll = 0; poll < 40; ++poll) {
      Sample s = SampleAfter(5ms);
      // Equal neighbours are merged, so the expected lists name only the states in order and do
      // not depend on how many polls each one is held for.
      if (seen.empty() || !(seen.back() == s)) seen.push_back(s);
    }
    // The loop below indexes both lists by the same number, so their lengths must agree first.
    ASSERT_EQ(seen.size(), k.seen.size()) << k.name;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].buttons, k.seen[i].buttons) << k.name << ", sample " << i;
      EXPECT_EQ(seen[i].at, k.seen[i].at) << k.name << ", sample " << i;
    }
    EXPECT_FALSE(queue.UntilNextChange(now).has_value()) << k.name;
  }
}

// A press carries a position, but it becomes known only together with the press itself. Otherwise
// a program could read the new place while still seeing the old buttons.
TEST_F(SdlButtonQueueTest, APositionIsKnownOnlyOnceThePointerWasSeen) {
  EXPECT_FALSE(queue.Position().has_value());
  queue.Add(1, true, kHere);
  EXPECT_FALSE(queue.Position().has_value()) << "a change waits for the poll";
  // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(SampleAfter(0ms), (Sample{1, kHere}));
}

// Rows and columns count from 1, so starting at row 2, column 3 leaves two leading blanks. The
// report keeps those, cuts the blanks at the end of a row and leaves out blank rows altogether,
// which is why rows 1 and 3 add no empty lines.
TEST(SdlEndReport, NonBlankRowsTrimmedWithUnprintableCodesShown) {
  TextScreen text;
  text.SetPosition(2, 3);
  for (char c : std::string("Hello  ")) text.PutChar(static_cast<std::uint8_t>(c));
  text.SetPosition(4, 1);
  for (std::uint8_t c : {std::uint8_t{'a'}, std::uint8_t{0}, std::uint8_t{'b'}, std::uint8_t{200},
                         std::uint8_t{7}, std::uint8_t{127}}) {
    text.PutChar(c);
  }
  // Column 80 leaves 79 blanks before the letter, and all of them are kept since something follows
  // them.
  text.SetPosition(25, 80);
  text.PutChar('z');
  EXPECT_EQ(EndReport(text), "  Hello\na b???\n" + std::string(79, ' ') + "z\n");
}

// A row holding only blank codes counts as empty, and with no rows left there is not even a line
// end.
TEST(SdlEndReport, ABlankScreenPrintsNothing) {
  TextScreen text;
  text.SetPosition(5, 5);
  text.PutChar(0);  // code 0 shows as a blank
  EXPECT_EQ(EndReport(text), "");
}

TEST(SdlCommandLine, AFolderOrSaveFileTheWindowsOptionsAndNoBackup) {
  using A = CommandLine::Action;
  // The defaults describe a plain start, so a row below lists values only as far as the last one
  // that differs.
  struct Case {
    std::vector<std::string> args;
    A action;
    std::optional<std::string> target = std::nullopt;
    bool fullscreen = false;
    ScaleMode scale = ScaleMode::Whole;
    bool backup = true;
  };
  // Help and version are accepted only as the sole argument; with anything else beside them the
  // line is refused. Repeated options are allowed and the last scale wins: fill followed by whole
  // gives whole, in either spelling. At most one target is taken, and after "--" every argument is
  // a name, even "--help".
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
      {{"--fast", "--help"}, A::Usage},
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
      {{"--", "--help"}, A::Run, "--help"},
      // After "--" a name may start with a dash.
      {{"--", "-odd"}, A::Run, "-odd"},
      {{"--", "--fullscreen"}, A::Run, "--fullscreen"},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const auto& a : c.args) what += "[" + a + "]";
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << what;
    // A refused line must say why. Its other fields are not compared, since nothing is started
    // from them.
    if (c.action == A::Usage) {
      EXPECT_FALSE(line.problem.empty()) << what;
      continue;
    }
    // Help and version carry no further choices, so only a run has its target and options
    // compared.
    if (c.action != A::Run) continue;
    EXPECT_EQ(line.target, c.target) << what;
    EXPECT_EQ(line.fullscreen, c.fullscreen) << what;
    EXPECT_EQ(line.scale, c.scale) << what;
    EXPECT_EQ(line.backup, c.backup) << what;
  }
  EXPECT_EQ(UsageLine().find('\n'), std::string::npos);
  // The message names what is wrong.
  EXPECT_NE(ParseCommandLine({"--fast"}).problem.find("--fast"), std::string::npos);
  // The message has to quote the bad value, not just the option it was given to.
  EXPECT_NE(ParseCommandLine({"--scale", "big"}).problem.find("big"), std::string::npos);
}

// After a wrong start, the box speaks the system's terms: on Windows,
// started from Explorer, what to drop onto the program, no options.
TEST(SdlCommandLine, TheStartHintOnWindowsSaysWhatToDropAndNamesNoOption) {
  // The argument selects the Windows wording; without it the hint is exactly the usage line.
  EXPECT_EQ(StartHint(false), UsageLine());
  const std::string windows = StartHint(true);
  EXPECT_EQ(windows.find("--"), std::string::npos) << windows;
  EXPECT_NE(windows.find("game folder"), std::string::npos) << windows;
  EXPECT_NE(windows.find("SAVE7.GAM"), std::string::npos) << windows;
  EXPECT_NE(windows.find("qvsedit.exe"), std::string::npos) << windows;
}

// A scale on the command line wins over the remembered one, so the parser
// tells whether one was given; --no-settings combines with everything.
TEST(SdlCommandLine, NoSettingsAndWhetherAScaleWasGiven) {
  // The scale alone cannot show whether one was given, because whole is also the default: no
  // arguments and "--scale whole" yield the same scale and differ only in scale_given.
  struct Case {
    std::vector<std::string> args;
    bool settings;
    bool scale_given;
    std::optional<std::string> target;
  };
  // In the last row "--no-settings" comes after "--", so it is taken as the target and settings
  // stay on.
  const Case cases[] = {
      {{}, true, false, std::nullopt},
      {{"--no-settings"}, false, false, std::nullopt},
      {{"--no-settings", "game"}, false, false, "game"},
      {{"--scale", "whole"}, true, true, std::nullopt},
      {{"--scale=fill", "--no-settings", "--no-backup"}, false, true, std::nullopt},
      {{"--", "--no-settings"}, true, false, "--no-settings"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    // The fields below mean something only for a run, so any other action ends the test.
    ASSERT_EQ(line.action, CommandLine::Action::Run) << c.args.size();
    EXPECT_EQ(line.settings, c.settings) << c.args.size();
    EXPECT_EQ(line.scale_given, c.scale_given) << c.args.size();
    EXPECT_EQ(line.target, c.target) << c.args.size();
  }
  // The square brackets mark the option as one that may be left out.
  EXPECT_NE(UsageLine().find("[--no-settings]"), std::string::npos);
  EXPECT_NE(HelpText().find("--no-settings"), std::string::npos);
}

TEST(SdlNoWindowReason, NamesWhatWasTriedAndSdlsReasonWhenADisplayWasSet) {
  struct Case {
    DisplayEnvironment environment;
    const char* reason;
  };
  const std::string no = "x11,kmsdrm not available";
  // The fields stand for DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER, in that order. A driver
  // asked for by name is blamed alone, even with a display set, as the last row shows. With both
  // displays set the message names both, Wayland first, and with none set SDL's own reason is left
  // out.
  const Case cases[] = {
      {{}, "cannot open a window: no graphical display (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {{"", "", ""},
       "cannot open a window: no graphical display (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {{":7", {}, {}},
       "cannot open a window: the X display \":7\" (DISPLAY) cannot be opened: x11,kmsdrm not "
       "available"},
      {{{}, "wayland-1", {}},
       "cannot open a window: the Wayland display \"wayland-1\" (WAYLAND_DISPLAY) cannot be "
       "opened: "
       "x11,kmsdrm not available"},
      {{":0", "wayland-0", {}},
       "cannot open a window: neither the Wayland display \"wayland-0\" (WAYLAND_DISPLAY) nor the "
       "X "
       "display \":0\" (DISPLAY) can be opened: x11,kmsdrm not available"},
      {{":0", {}, "bogus"},
       "cannot open a window: SDL's video driver \"bogus\" (SDL_VIDEODRIVER) cannot be used: "
       "x11,kmsdrm not available"},
  };
  for (const Case& c : cases) EXPECT_EQ(NoWindowReason(c.environment, no), c.reason);
  EXPECT_EQ(NoWindowReason({":7", {}, {}}, ""),
            "cannot open a window: the X display \":7\" (DISPLAY) cannot be opened");
}

TEST(SdlSquareWave, FullPeriodsAtTheTonesFrequencyForItsLength) {
  // 880 Hz for 0.25 ticks, the star move's refusal beep.
  auto samples = SquareWave(880, 0.25 / 18.2, 44100, 1000);
  // 0.25 / 18.2 s is about 13.74 ms, and times 44100 that is 605.8 samples, rounded to 606.
  EXPECT_EQ(samples.size(), 606u);  // 13.7 ms
  int flips = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) flips += samples[i] != samples[i - 1];
  // The wave changes sign twice a period, which makes about 24.2 changes over these samples. The
  // count must be whole and the last half period may be cut short, hence the tolerance of one.
  EXPECT_NEAR(flips, 2 * 880 * 606 / 44100.0, 1.0);
  for (auto s : samples) EXPECT_TRUE(s == 1000 || s == -1000);

  // 1000 Hz at 8000 samples a second: 4 high, 4 low.
  auto exact = SquareWave(1000, 0.002, 8000, 5);
  // 0.002 s at 8000 samples a second is 16 samples, or two periods of eight, each starting with
  // its high half.
  EXPECT_EQ(exact,
            (std::vector<std::int16_t>{5, 5, 5, 5, -5, -5, -5, -5, 5, 5, 5, 5, -5, -5, -5, -5}));
}

TEST(SdlSquareWave, SilentForToneThatCannotSound) {
  EXPECT_TRUE(SquareWave(0, 1.0, 44100, 1000).empty());
  EXPECT_TRUE(SquareWave(-5, 1.0, 44100, 1000).empty());
  // A sampled signal carries frequencies only up to half its rate, here 22050 Hz.
  EXPECT_TRUE(SquareWave(30000, 1.0, 44100, 1000).empty());  // above what the rate carries
  EXPECT_TRUE(SquareWave(880, 0.0, 44100, 1000).empty());
  EXPECT_TRUE(SquareWave(880, -1.0, 44100, 1000).empty());
  // Uncapped, this would ask for 10^12 samples. Sixty seconds at 1000 a second gives the 60,000.
  EXPECT_EQ(SquareWave(100, 1e9, 1000, 1).size(), 60'000u);  // capped at a minute
}

// The title's note lasts its few seconds, is put back once, and a second
// note starts its time afresh.
TEST(SdlTitleNote, GoesOnceAfterItsTime) {
  using C = TitleNote::Clock;
  TitleNote note;
  const C::time_point t0{};
  EXPECT_FALSE(note.UntilGone(t0));
  // With no note shown there is nothing to put back, however late it is.
  EXPECT_FALSE(note.Expire(t0 + std::chrono::hours(1)));
  note.Shown(t0);
  EXPECT_EQ(note.UntilGone(t0 + std::chrono::seconds(2)),
            TitleNote::kShownFor - std::chrono::seconds(2));
  // Still showing at 4 s, so the note's time must be longer than that.
  EXPECT_FALSE(note.Expire(t0 + std::chrono::seconds(4)));
  note.Shown(t0 + std::chrono::seconds(4));
  // This is when the first note would have gone. The second was shown at 4 s, so its own time is
  // not yet up.
  EXPECT_FALSE(note.Expire(t0 + TitleNote::kShownFor));
  // An overdue note reports a wait of zero until Expire is called. Asking changes nothing, so the
  // earlier instant on the next line still finds the note in place.
  EXPECT_EQ(note.UntilGone(t0 + std::chrono::seconds(20)), C::duration::zero());
  EXPECT_TRUE(note.Expire(t0 + std::chrono::seconds(9)));
  // Expire reports true just once per note, so the plain title is not set again and again.
  EXPECT_FALSE(note.Expire(t0 + std::chrono::seconds(10)));
  EXPECT_FALSE(note.UntilGone(t0 + std::chrono::seconds(10)));
}

// Does nothing when the machine calls on it. The test below plays the editor's part itself by
// setting the status and reading the keyboard.
class IdleHost : public Host {
 public:
  void Poll(Pc&) override {}
  void Pause(Pc&, double) override {}
  void Tone(Pc&, int, double) override {}
};

// Save and quit hands the editor its S alone; once saved, the saved
// screen stays a moment before its key; a failed save is left alone.
TEST(SdlSaveAndQuit, TypesSThenEndsTheSavedScreenOrLeavesAFailureAlone) {
  using C = SaveAndQuit::Clock;
  const C::time_point t0{};
  IdleHost host;
  for (const bool saves : {true, false}) {
    Pc pc(host);
    pc.status.unsaved_changes = true;
    // Begin must throw this key away, or the editor would act on it before it reached the S.
    pc.keyboard.Push(Key::Char('x'));  // typed before: not after the S
    SaveAndQuit quit;
    EXPECT_FALSE(quit.UntilDue(t0));
    quit.Begin(pc);
    ASSERT_EQ(pc.keyboard.Pop(), Key::Char('S'));
    EXPECT_FALSE(pc.keyboard.Pop());
    // The changes are still marked unsaved, so the save counts as running and Follow only waits.
    quit.Follow(pc, t0);
    EXPECT_FALSE(quit.UntilDue(t0)) << "nothing due before the save has ended";
    // The save ends when this flag drops, and file_saved then tells success from failure. Both are
    // set before the next Follow so that it sees a finished save.
    pc.status.unsaved_changes = false;
    pc.status.file_saved = saves;
    quit.Follow(pc, t0 + std::chrono::seconds(1));
    if (saves) {
      // The wait runs from the Follow that first saw the saved file, at 1 s, and not from Begin.
      EXPECT_EQ(quit.UntilDue(t0 + std::chrono::seconds(1)), SaveAndQuit::kSavedShownFor);
      quit.Follow(pc, t0 + std::chrono::seconds(2));
      EXPECT_FALSE(pc.keyboard.Pop()) << "the saved screen is left in view a moment";
      // Exactly at the due time the key is sent; the limit itself counts as due.
      quit.Follow(pc, t0 + std::chrono::seconds(1) + SaveAndQuit::kSavedShownFor);
      EXPECT_EQ(pc.keyboard.Pop(), Key::Char('\r'));
    }
    // Done, or given up: no key, nothing due, ever after.
    quit.Follow(pc, t0 + std::chrono::hours(1));
    EXPECT_FALSE(pc.keyboard.Pop());
    EXPECT_FALSE(quit.UntilDue(t0 + std::chrono::hours(1)));
  }
}

}  // namespace
}  // namespace qvs::test
