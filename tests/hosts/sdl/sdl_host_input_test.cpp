// The window host on SDL's dummy video driver, fed synthetic SDL events:
// what the program reads through the mouse driver, poll by poll.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "screen/procedures.h"
#include "screen/services.h"
#include "hosts/sdl/sdl_host.h"

#include "support/system.h"

namespace qvs::test {
namespace {

struct Read {
  int buttons, x, y;
  bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& r) {
  return out << "(" << r.buttons << " at " << r.x << "," << r.y << ")";
}

class SdlHostInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::PutEnvironment("SDL_VIDEODRIVER", "dummy");
    test::PutEnvironment("SDL_AUDIODRIVER", "dummy");
    std::string error;
    host = SdlHost::Open(WindowOptions{}, &error);
    ASSERT_TRUE(host) << error;
    pc = std::make_unique<Pc>(*host);
  }
  void TearDown() override {
    pc.reset();
    host.reset();
  }

  static void PushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  static void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // An event the host ignores, so that an idle poll never sleeps long.
  static void Nudge() {
    SDL_Event event{};
    event.type = SDL_KEYMAPCHANGED;
    SDL_PushEvent(&event);
  }

  // The program's pointer reads (mouse function 3) until `last` is read or
  // two seconds have passed; the distinct results, in order.
  std::vector<Read> ReadsUntil(const Read& last) {
    std::vector<Read> reads;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      Nudge();
      std::int16_t ax = 3, bx = 0, cx = 0, dx = 0;
      MouseCall(*pc, ax, bx, cx, dx);
      Read read{bx, cx, dx};
      if (reads.empty() || !(reads.back() == read)) reads.push_back(read);
      if (read == last) break;
    }
    return reads;
  }

  std::unique_ptr<SdlHost> host;
  std::unique_ptr<Pc> pc;
};

TEST_F(SdlHostInputTest, AQuickClickIsReadWhereItHappenedThoughThePointerMovedOnAtOnce) {
  PushMotion(10, 10);
  ASSERT_EQ(ReadsUntil({0, 10, 10}).back(), (Read{0, 10, 10}));
  // Press, release and a move, all before the program's next poll.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100);
  PushMotion(300, 300);
  const std::vector<Read> want = {{1, 100, 100}, {0, 100, 100}, {0, 300, 300}};
  EXPECT_EQ(ReadsUntil(want.back()), want);
}

TEST_F(SdlHostInputTest, ClicksOfBothButtonsInOneBurstAreReadInOrderEachAtItsPlace) {
  PushMotion(10, 10);
  ASSERT_EQ(ReadsUntil({0, 10, 10}).back(), (Read{0, 10, 10}));
  // A star picked up with the right button and put down with the left.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 60);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 50, 60);
  PushMotion(200, 220);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 220);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 220);
  PushMotion(400, 30);
  const std::vector<Read> want = {
      {2, 50, 60}, {0, 50, 60}, {1, 200, 220}, {0, 200, 220}, {0, 400, 30}};
  EXPECT_EQ(ReadsUntil(want.back()), want);
}

TEST_F(SdlHostInputTest, AMoveWithNoClickWaitingIsReadAtOnce) {
  PushMotion(123, 45);
  std::int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseCall(*pc, ax, bx, cx, dx);
  EXPECT_EQ((Read{bx, cx, dx}), (Read{0, 123, 45}));
}

// One keystroke as SDL delivers it: the press, the text it types, the
// release.
void ReadMouse(Pc& pc) {
  std::int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseCall(pc, ax, bx, cx, dx);
}

void PushKeystroke(SDL_Keycode sym, const char* text) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, text, sizeof(typed.text.text));
  ASSERT_EQ(SDL_PushEvent(&typed), 1) << SDL_GetError();
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The editing loop reads the keyboard after one poll and the mouse after
// the next, on the graphics screen, where nothing but an event wakes an
// idle host. A keystroke whose events all came in before the mouse's poll
// is drained there; the key poll after it must not sleep on an empty
// event queue with the key unread.
TEST_F(SdlHostInputTest, AKeyDrainedAtTheMousePollIsReadAtTheNextKeyPollWithoutAnotherEvent) {
  SetGraphicsScreen(*pc);
  PushMotion(10, 10);
  ASSERT_EQ(ReadsUntil({0, 10, 10}).back(), (Read{0, 10, 10}));
  for (int pass = 0; pass < 8; ++pass) {  // idle passes: the host sleeps again
    Nudge();
    EXPECT_EQ(ReadKey(*pc), "");
    Nudge();
    ReadMouse(*pc);
  }
  PushKeystroke(SDLK_q, "q");
  ReadMouse(*pc);
  ASSERT_EQ(pc->keyboard.Count(), 1) << "the mouse's poll did not take the keystroke in";

  // Should the host sleep all the same, the event this thread posts later
  // ends the test instead of a hang.
  std::atomic<bool> key_read{false}, nudged{false};
  std::thread rescue([&] {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!key_read && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (key_read) return;
    nudged = true;
    Nudge();
  });
  std::string key = ReadKey(*pc);
  key_read = true;
  rescue.join();
  EXPECT_EQ(key, "q");
  EXPECT_FALSE(nudged) << "the key was read only after another event woke the host";
}

}  // namespace
}  // namespace qvs::test
