// The web host's rules, without a browser: a page of our own queues the
// events and records what the host shows and how it sleeps.
#include "hosts/web/web_host.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "screen/services.h"
#include "hosts/images/screen_image.h"
#include "base/ends.h"

namespace qvs::test {
namespace {

struct Picture {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  std::uint32_t Rgb(int x, int y) const {
    const std::uint8_t* p = rgba.data() + 4 * (static_cast<std::size_t>(y) * width + x);
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
};

class FakePage : public Page {
 public:
  std::deque<PageEvent> events;
  std::vector<std::optional<double>> waits;
  std::vector<Picture> frames, screens;
  std::vector<std::optional<TextCursor>> cursors;
  std::vector<std::pair<int, double>> tones;
  // Runs at each wait, as the world goes on while the program sleeps.
  std::function<void()> during_wait;

  bool NextEvent(PageEvent& event) override {
    if (events.empty()) return false;
    event = events.front();
    events.pop_front();
    return true;
  }
  void Wait(std::optional<double> ms) override {
    waits.push_back(ms);
    if (during_wait) during_wait();
    // In whole milliseconds, rounded up: with MinGW's threads a sleep of
    // less than one is no sleep at all, and time would not go on.
    if (ms)
      std::this_thread::sleep_for(std::chrono::ceil<std::chrono::milliseconds>(
          std::chrono::duration<double, std::milli>(std::min(*ms, 200.0))));
  }
  void ShowFrame(const std::uint8_t* rgba, int width, int height) override {
    frames.push_back({{rgba, rgba + 4 * width * height}, width, height});
  }
  void ShowScreen(const std::uint8_t* rgba, int width, int height) override {
    screens.push_back({{rgba, rgba + 4 * width * height}, width, height});
  }
  void ShowTextCursor(const std::optional<TextCursor>& cursor) override {
    cursors.push_back(cursor);
  }
  void PlayTone(int hz, double seconds) override { tones.emplace_back(hz, seconds); }
  void FileWritten(bool) override {}
  void EndReason(const std::string&) override {}
  void ShowScreenText(const std::vector<std::string>& lines) override { texts.push_back(lines); }
  void ShowUnsaved(bool unsaved) override { unsaved_told.push_back(unsaved); }
  void ShowPointerPlace(const std::string& place) override { places.push_back(place); }

  std::vector<std::vector<std::string>> texts;
  std::vector<std::string> places;
  std::vector<bool> unsaved_told;
};

PageEvent KeyDown(const char* code, const char* key, bool ctrl = false, bool alt = false,
                  bool num_lock = false) {
  PageEvent e;
  e.kind = PageEvent::KeyDown;
  std::strncpy(e.code, code, PageEvent::kTextSize - 1);
  std::strncpy(e.key, key, PageEvent::kTextSize - 1);
  e.ctrl = ctrl;
  e.alt = alt;
  e.num_lock = num_lock;
  return e;
}

PageEvent Mouse(PageEvent::Kind kind, double x, double y, double width, double height,
                int button = 0) {
  PageEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.width = width;
  e.height = height;
  e.button = button;
  return e;
}

std::vector<Key> Drain(Pc& pc) {
  std::vector<Key> keys;
  while (auto k = pc.keyboard.Pop()) keys.push_back(*k);
  return keys;
}

struct KeyCase {
  const char* name;
  PageEvent event;
  std::vector<Key> expected;
};

TEST(WebHost, BrowserKeysReachTheProgramAsInTheWindow) {
  const KeyCase cases[] = {
      {"Enter", KeyDown("Enter", "Enter"), {Key::Char(13)}},
      {"keypad Enter", KeyDown("NumpadEnter", "Enter"), {Key::Char(13)}},
      {"Backspace", KeyDown("Backspace", "Backspace"), {Key::Char(8)}},
      {"Escape", KeyDown("Escape", "Escape"), {Key::Char(27)}},
      {"Tab", KeyDown("Tab", "Tab"), {Key::Char(9)}},
      {"F1", KeyDown("F1", "F1"), {Key::Extended(59)}},
      {"F10", KeyDown("F10", "F10"), {Key::Extended(68)}},
      {"F12", KeyDown("F12", "F12"), {Key::Extended(134)}},
      {"F13 is no DOS key", KeyDown("F13", "F13"), {}},
      {"ArrowUp", KeyDown("ArrowUp", "ArrowUp"), {Key::Extended(72)}},
      {"PageDown", KeyDown("PageDown", "PageDown"), {Key::Extended(81)}},
      {"Delete", KeyDown("Delete", "Delete"), {Key::Extended(83)}},
      {"a", KeyDown("KeyA", "a"), {Key::Char('a')}},
      {"Shift+a", KeyDown("KeyA", "A"), {Key::Char('A')}},
      {"Ctrl+a", KeyDown("KeyA", "a", true), {Key::Char(1)}},
      {"Ctrl+Shift+z", KeyDown("KeyZ", "Z", true), {Key::Char(26)}},
      // Ctrl with Alt is AltGr on many layouts: it types its character.
      {"AltGr+q on a German layout", KeyDown("KeyQ", "@", true, true), {Key::Char('@')}},
      {"Ctrl+1 types the 1", KeyDown("Digit1", "1", true), {Key::Char('1')}},
      {"a letter of a French layout", KeyDown("KeyQ", "a"), {Key::Char('a')}},
      {"space", KeyDown("Space", " "), {Key::Char(32)}},
      {"the Menu key is no DOS key", KeyDown("ContextMenu", "ContextMenu"), {}},
      {"e acute, CP437 130", KeyDown("Digit2", "\xC3\xA9"), {Key::Char(130)}},
      {"the euro sign is not in CP437", KeyDown("KeyE", "\xE2\x82\xAC", true, true), {}},
      {"an emoji", KeyDown("", "\xF0\x9F\x98\x80"), {}},
      {"a dead key", KeyDown("BracketLeft", "Dead"), {}},
      {"Shift alone", KeyDown("ShiftLeft", "Shift"), {}},
      {"keypad 8 with Num Lock", KeyDown("Numpad8", "8", false, false, true), {Key::Char('8')}},
      {"keypad 8 without Num Lock", KeyDown("Numpad8", "ArrowUp"), {Key::Extended(72)}},
      {"keypad 5 without Num Lock", KeyDown("Numpad5", "Clear"), {}},
      {"keypad . without Num Lock", KeyDown("NumpadDecimal", "Delete"), {Key::Extended(83)}},
      {"keypad . with Num Lock",
       KeyDown("NumpadDecimal", ".", false, false, true),
       {Key::Char('.')}},
  };
  for (const auto& c : cases) {
    FakePage page;
    WebHost host(page);
    Pc pc(host);
    page.events.push_back(c.event);
    host.Poll(pc);
    EXPECT_EQ(Drain(pc), c.expected) << c.name;
  }
}

struct MouseCase {
  const char* name;
  double x, y, width, height;
  int expect_x, expect_y;
};

TEST(WebHost, PointerPositionsLandOnTheScreenPixelUnderThem) {
  const MouseCase cases[] = {
      {"scale 1", 200.5, 150.5, 640, 480, 200, 150},
      {"scale 2", 401, 301, 1280, 960, 200, 150},
      {"scale 2, last pixel", 1279.9, 959.9, 1280, 960, 639, 479},
      {"a zoomed page, fractional positions", 300.75, 225.75, 960, 720, 200, 150},
      {"just left of a pixel's edge at scale 3", 599.99, 0, 1920, 1440, 199, 0},
      {"left of and above the canvas", -5, -0.5, 640, 480, 0, 0},
      {"right of and below it", 2000, 900, 640, 480, 639, 479},
      {"a canvas of no size", 10, 10, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    FakePage page;
    WebHost host(page);
    Pc pc(host);
    page.events.push_back(Mouse(PageEvent::MouseMove, c.x, c.y, c.width, c.height));
    host.Poll(pc);
    EXPECT_EQ(pc.mouse.X(), c.expect_x) << c.name;
    EXPECT_EQ(pc.mouse.Y(), c.expect_y) << c.name;
  }
}

// Frames go to the page as the host goes to sleep, which it does only once
// input that came in has had its polls.
void PollUntilAsleep(WebHost& host, Pc& pc) {
  for (int i = 0; i <= UnreadInput::kPollsAwake + 1; ++i) host.Poll(pc);
}

TEST(WebHost, AClickWhosePressAndReleaseArriveTogetherIsSeenByThePollsWhereItHappened) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  // Two quick clicks and a move away, all queued before the program looks.
  page.events.push_back(Mouse(PageEvent::ButtonDown, 100, 100, 640, 480, 0));
  page.events.push_back(Mouse(PageEvent::ButtonUp, 100, 100, 640, 480, 0));
  page.events.push_back(Mouse(PageEvent::ButtonDown, 50, 60, 640, 480, 2));
  page.events.push_back(Mouse(PageEvent::ButtonUp, 50, 60, 640, 480, 2));
  page.events.push_back(Mouse(PageEvent::MouseMove, 300, 200, 640, 480));
  struct Seen {
    int buttons, x, y;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  for (int i = 0; i < 40 && seen.size() < 4; ++i) {
    host.Poll(pc);
    if (seen.empty() || seen.back().buttons != pc.mouse.Buttons())
      seen.push_back({pc.mouse.Buttons(), pc.mouse.X(), pc.mouse.Y()});
  }
  EXPECT_EQ(seen,
            (std::vector<Seen>{
                {button::Left, 100, 100}, {0, 100, 100}, {button::Right, 50, 60}, {0, 50, 60}}));
  // Once the changes are known, the host sleeps only until the next may
  // go (once for each of the three held back), and no longer once all are
  // through.
  ASSERT_GE(page.waits.size(), 3u);
  EXPECT_EQ(page.waits.front(), std::nullopt);
  for (std::size_t i = 1; i < page.waits.size(); ++i) {
    ASSERT_TRUE(page.waits[i].has_value()) << i;
    EXPECT_LE(*page.waits[i], 31.0);
  }
  for (int i = 0; i < 5 && pc.mouse.X() != 300; ++i) host.Poll(pc);
  EXPECT_EQ(pc.mouse.X(), 300);
  EXPECT_EQ(pc.mouse.Y(), 200);
  PollUntilAsleep(host, pc);
  EXPECT_EQ(page.waits.back(), std::nullopt);
}

TEST(WebHost, TheTextCursorGoesToThePageWhereverItMoves) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  SetTextScreen(pc);
  SetTextPosition(pc, 5, 10);
  host.Poll(pc);
  host.Poll(pc);
  ASSERT_FALSE(page.cursors.empty());
  ASSERT_TRUE(page.cursors.back().has_value());
  EXPECT_EQ(page.cursors.back(), HardwareCursor(pc));
  EXPECT_EQ(page.cursors.back()->row, 5);
  EXPECT_EQ(page.cursors.back()->col, 10);
  const std::size_t told = page.cursors.size();
  host.Poll(pc);
  EXPECT_EQ(page.cursors.size(), told) << "told again though nothing moved";
  // The blink is the page's: the host sleeps with no timer for it.
  EXPECT_EQ(page.waits.back(), std::nullopt);

  WriteText(pc, "ab");
  host.Poll(pc);
  host.Poll(pc);
  ASSERT_TRUE(page.cursors.back().has_value());
  EXPECT_EQ(page.cursors.back()->col, 12);

  SetGraphicsScreen(pc);
  host.Poll(pc);
  host.Poll(pc);
  EXPECT_EQ(page.cursors.back(), std::nullopt) << "graphics mode has no text cursor";
}

TEST(WebHost, AnIdleProgramSleepsUntilAnEventWithNoTimer) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  int waits_with_key = -1;
  page.during_wait = [&] {
    // The third sleep ends with a key press.
    if (page.waits.size() == 3) {
      page.events.push_back(KeyDown("KeyX", "x"));
      waits_with_key = 3;
    }
  };
  while (pc.keyboard.Count() == 0) host.Poll(pc);
  EXPECT_EQ(waits_with_key, 3);
  EXPECT_EQ(page.waits,
            (std::vector<std::optional<double>>{std::nullopt, std::nullopt, std::nullopt}));
}

TEST(WebHost, AKeyTakenInAtTheMousePollIsReadWithoutASleepFirst) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  SetGraphicsScreen(pc);
  for (int i = 0; i < 10; ++i) host.Poll(pc);  // idle: each poll now sleeps
  page.waits.clear();
  // The press arrives while the editing loop's mouse poll sleeps.
  page.during_wait = [&] {
    if (page.waits.size() == 1) page.events.push_back(KeyDown("KeyQ", "q"));
  };
  host.Poll(pc);  // the mouse's poll takes the key in
  ASSERT_EQ(pc.keyboard.Count(), 1);
  host.Poll(pc);  // the key's poll: with no further event, a sleep would hold q back
  EXPECT_EQ(page.waits.size(), 1u) << "slept with a key unread";
  EXPECT_EQ(Drain(pc), std::vector<Key>{Key::Char('q')});
}

TEST(WebHost, AProgramThatNeverStopsStillGivesThePageATurn) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  auto until = std::chrono::steady_clock::now() + 3 * WebHost::kLongestRun;
  while (std::chrono::steady_clock::now() < until) {
    pc.Touch();  // drawing all the time
    host.Poll(pc);
  }
  ASSERT_GE(page.waits.size(), 2u);
  for (const auto& wait : page.waits) EXPECT_EQ(wait, std::optional<double>(0.0));
  // Each turn shows what was drawn so far.
  EXPECT_EQ(page.frames.size(), page.waits.size());
}

TEST(WebHost, FramesGoToThePageOnlyWhenSomethingChanged) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  SetTextScreen(pc);
  SetTextPosition(pc, 3, 5);
  WriteText(pc, "Hello");
  PollUntilAsleep(host, pc);
  ASSERT_EQ(page.screens.size(), 1u);
  ASSERT_EQ(page.frames.size(), 1u);
  // The text screen goes as it is, 640x400, for the page to show at 4:3;
  // screenshots get exactly the scripted host's picture.
  RgbImage text = RenderScreen(pc);
  for (const Picture* p : {&page.screens[0], &page.frames[0]}) {
    ASSERT_EQ(p->width, 640);
    ASSERT_EQ(p->height, 400);
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) ASSERT_EQ(p->Rgb(x, y), text.At(x, y)) << x << "," << y;
  }

  SetGraphicsScreen(pc);
  FillBox(pc, 0, 0, 639, 479, 1);
  pc.mouse.Show();
  pc.mouse.SetPosition(100, 50);
  PollUntilAsleep(host, pc);
  ASSERT_EQ(page.screens.size(), 2u);
  ASSERT_EQ(page.frames.size(), 2u);
  const Picture& screen = page.screens[1];
  const Picture& frame = page.frames[1];
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  EXPECT_EQ(screen.Rgb(100, 50), PaletteRgb(1)) << "the screenshot has no pointer";
  // The window's arrow: black outline, white inside, the screen around it.
  EXPECT_EQ(frame.Rgb(100, 50), 0x000000u);
  EXPECT_EQ(frame.Rgb(101, 52), 0xFFFFFFu);
  EXPECT_EQ(frame.Rgb(102, 50), PaletteRgb(1));

  // A pointer move shows a new frame of the same screen.
  page.events.push_back(Mouse(PageEvent::MouseMove, 300.5, 200.5, 640, 480));
  PollUntilAsleep(host, pc);
  EXPECT_EQ(page.screens.size(), 2u);
  ASSERT_EQ(page.frames.size(), 3u);
  EXPECT_EQ(page.frames[2].Rgb(300, 200), 0x000000u);
  EXPECT_EQ(page.frames[2].Rgb(100, 50), PaletteRgb(1));

  // Hidden, the pointer leaves the screen as it is.
  pc.mouse.Hide();
  pc.Touch();
  PollUntilAsleep(host, pc);
  ASSERT_EQ(page.frames.size(), 4u);
  EXPECT_EQ(page.frames[3].Rgb(300, 200), PaletteRgb(1));
}

TEST(WebHost, TheScreensTextGoesToThePageForScreenReadersWhenItChanges) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  SetTextScreen(pc);
  SetTextPosition(pc, 2, 3);
  WriteText(pc, "1. Instructions  ");
  PollUntilAsleep(host, pc);
  ASSERT_EQ(page.texts.size(), 1u);
  // All 25 rows, each in its place, blanks at the end trimmed.
  ASSERT_EQ(page.texts[0].size(), 25u);
  EXPECT_EQ(page.texts[0][0], "");
  EXPECT_EQ(page.texts[0][1], "  1. Instructions");
  // A change that leaves the text as it was is not told again.
  FillBox(pc, 0, 0, 1, 1, 0);
  pc.Touch();
  PollUntilAsleep(host, pc);
  EXPECT_EQ(page.texts.size(), 1u);

  // On the graphics screen: the panel's lines only, not the map's stars
  // nor the frame between them.
  SetGraphicsScreen(pc);
  DrawBox(pc, 0, 0, 500, 479, 4);
  DrawBox(pc, 502, 0, 639, 479, 4);
  DrawCircle(pc, 250, 8, 5, 10);
  SetTextPosition(pc, 2, 65);
  WriteText(pc, "Click into new");
  SetTextPosition(pc, 3, 65);
  WriteText(pc, " Map Position");
  PollUntilAsleep(host, pc);
  ASSERT_EQ(page.texts.size(), 2u);
  EXPECT_EQ(page.texts[1], (std::vector<std::string>{"Click into new", "Map Position"}));
}

TEST(WebHost, ThePageHearsWhenTheProgramHoldsUnsavedChanges) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  PollUntilAsleep(host, pc);
  EXPECT_EQ(page.unsaved_told, std::vector<bool>{false});
  pc.status.unsaved_changes = true;
  PollUntilAsleep(host, pc);
  PollUntilAsleep(host, pc);
  EXPECT_EQ(page.unsaved_told, (std::vector<bool>{false, true})) << "told once per change";
  // The end tells the last state, also when the program ends without a
  // sleep after the change.
  pc.status.unsaved_changes = false;
  host.Finish(pc);
  EXPECT_EQ(page.unsaved_told, (std::vector<bool>{false, true, false}));
}

TEST(WebHost, APauseLastsItsTimeAndKeysTypedMeanwhileWait) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  page.during_wait = [&] {
    if (page.waits.size() == 1) page.events.push_back(KeyDown("Enter", "Enter"));
  };
  auto start = std::chrono::steady_clock::now();
  host.Pause(pc, 0.12);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(120));
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  EXPECT_EQ(Drain(pc), std::vector<Key>{Key::Char(13)});
  ASSERT_FALSE(page.waits.empty());
  EXPECT_LE(*page.waits.front(), 120.0);

  // No time, a negative or a meaningless one: no pause at all.
  for (double seconds : {0.0, -3.0, std::nan("")}) {
    page.waits.clear();
    host.Pause(pc, seconds);
    EXPECT_TRUE(page.waits.empty()) << seconds;
  }
}

TEST(WebHost, TonesLastTheirTicks) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  host.Tone(pc, 880, 18.2);
  host.Tone(pc, 440, 9.1);
  host.Tone(pc, 440, 0);
  host.Tone(pc, 440, -1);
  host.Tone(pc, 440, std::nan(""));
  ASSERT_EQ(page.tones.size(), 2u);
  EXPECT_EQ(page.tones[0].first, 880);
  EXPECT_DOUBLE_EQ(page.tones[0].second, 1.0);
  EXPECT_DOUBLE_EQ(page.tones[1].second, 0.5);
}

}  // namespace
}  // namespace qvs::test

namespace qvs::test {
namespace {

PageEvent ShiftKeyDown(const char* code, const char* key) {
  PageEvent e = KeyDown(code, key);
  e.shift = 1;
  return e;
}

TEST(WebHost, WhileThePointerShowsThePointersKeysWorkItAndReachNoKeyboard) {
  FakePage page;
  WebHost host(page);
  Pc pc(host);
  SetGraphicsScreen(pc);
  pc.status.stars = {{{40, 50}, "Sol, Yellow, Terrans"}, {{200, 300}, "Vega, Blue, Nobody"}};
  pc.mouse.Show();
  page.events.push_back(KeyDown("PageDown", "PageDown"));
  page.events.push_back(KeyDown("ArrowRight", "ArrowRight"));
  page.events.push_back(ShiftKeyDown("ArrowDown", "ArrowDown"));
  host.Poll(pc);
  EXPECT_EQ(pc.mouse.X(), 41);
  EXPECT_EQ(pc.mouse.Y(), 60);
  EXPECT_EQ(page.places, (std::vector<std::string>{"Sol, Yellow, Terrans", "Map"}));
  // Enter and Space click at the place, Shift+Enter and the Menu key
  // right-click: press and release, each seen by a poll of its own.
  page.events.push_back(KeyDown("Enter", "Enter"));
  page.events.push_back(KeyDown("Space", " "));
  page.events.push_back(ShiftKeyDown("Enter", "Enter"));
  page.events.push_back(KeyDown("ContextMenu", "ContextMenu"));
  std::vector<int> buttons;
  for (int i = 0; i < 60 && buttons.size() < 8; ++i) {
    host.Poll(pc);
    if (pc.mouse.Buttons() != (buttons.empty() ? 0 : buttons.back()))
      buttons.push_back(pc.mouse.Buttons());
    EXPECT_EQ(pc.mouse.X(), 41);
  }
  EXPECT_EQ(buttons, (std::vector<int>{button::Left, 0, button::Left, 0, button::Right, 0,
                                       button::Right, 0}));
  EXPECT_TRUE(Drain(pc).empty());
  // With the pointer hidden the same keys are the program's again.
  pc.mouse.Hide();
  page.events.push_back(KeyDown("ArrowRight", "ArrowRight"));
  page.events.push_back(KeyDown("Space", " "));
  page.events.push_back(KeyDown("Enter", "Enter"));
  host.Poll(pc);
  EXPECT_EQ(pc.mouse.X(), 41);
  EXPECT_EQ(Drain(pc),
            (std::vector<Key>{Key::Extended(scan::Right), Key::Char(' '), Key::Char(13)}));
}

}  // namespace
}  // namespace qvs::test
