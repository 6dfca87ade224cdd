// The pointer worked from the keyboard: which keys are its, where they put
// it, and what it says it is on.
#include "hosts/common/keyboard_pointer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/services.h"
#include "pc/pc.h"

namespace qvs::test {
namespace {

// A host whose callbacks do nothing, so a Pc built on it changes only through what the test itself
// does to it.
class NoInputHost : public Host {
 public:
  void Poll(Pc&) override {}
  void Pause(Pc&, double) override {}
  void Tone(Pc&, int, double) override {}
};

// Sets only the key and the two modifiers; the other fields keep KeyPress's defaults. Both flags
// are bools, shift before ctrl, so a Ctrl press without Shift must be written (key, false, true).
KeyPress Press(HostKey key, bool shift = false, bool ctrl = false) {
  KeyPress press;
  press.key = key;
  press.shift = shift;
  press.ctrl = ctrl;
  return press;
}

// The same press marked as a repeat, as when a key stays down. Arrows act on it again, while the
// clicking keys must not.
KeyPress Held(HostKey key) {
  KeyPress press = Press(key);
  press.repeat = true;
  return press;
}

using A = PointerKeyAction;

// The page keys step through the stars in list order, which here is also ascending x but not
// ascending y, and wrap at both ends. A star counts as current only when the position matches it
// exactly: from {41, 50}, one pixel beside "a", PageUp goes to the first star instead of to a
// previous one.
TEST(KeyboardPointer, KeysMoveClickAndGoFromStarToStar) {
  const std::vector<StarPoint> stars = {{{40, 50}, "a"}, {{200, 300}, "b"}, {{490, 10}, "c"}};
  struct Case {
    const char* name;
    KeyPress press;
    PixelPoint now;
    std::optional<A> expected;
  };
  // An expected nullopt means the key is not the pointer's and stays with the program. A Move to
  // the present position is different: the key is taken but nothing happens, which keeps a held
  // Enter from clicking again or reaching the program. Clamping works on the result of the step:
  // 635 + 10 = 645 becomes 639, and 4 - 10 = -6 becomes 0.
  const Case cases[] = {
      {"right", Press(HostKey::Right), {100, 100}, A{A::Move, {101, 100}}},
      {"left", Press(HostKey::Left), {100, 100}, A{A::Move, {99, 100}}},
      {"up", Press(HostKey::Up), {100, 100}, A{A::Move, {100, 99}}},
      {"down", Press(HostKey::Down), {100, 100}, A{A::Move, {100, 101}}},
      {"shift right: ten", Press(HostKey::Right, true), {100, 100}, A{A::Move, {110, 100}}},
      {"shift up: ten", Press(HostKey::Up, true), {100, 100}, A{A::Move, {100, 90}}},
      {"clamped left", Press(HostKey::Left, true), {4, 0}, A{A::Move, {0, 0}}},
      {"clamped up", Press(HostKey::Up), {0, 0}, A{A::Move, {0, 0}}},
      {"clamped right", Press(HostKey::Right, true), {635, 479}, A{A::Move, {639, 479}}},
      {"clamped down", Press(HostKey::Down), {639, 479}, A{A::Move, {639, 479}}},
      {"page down from elsewhere: first", Press(HostKey::PageDown), {1, 1}, A{A::Move, {40, 50}}},
      {"page up from elsewhere: first", Press(HostKey::PageUp), {41, 50}, A{A::Move, {40, 50}}},
      {"page down: next", Press(HostKey::PageDown), {40, 50}, A{A::Move, {200, 300}}},
      {"page down after the last: first",
       Press(HostKey::PageDown),
       {490, 10},
       A{A::Move, {40, 50}}},
      {"page up: previous", Press(HostKey::PageUp), {200, 300}, A{A::Move, {40, 50}}},
      {"page up before the first: last", Press(HostKey::PageUp), {40, 50}, A{A::Move, {490, 10}}},
      {"enter: left click", Press(HostKey::Enter), {7, 8}, A{A::LeftClick, {7, 8}}},
      {"keypad enter: left click", Press(HostKey::KeypadEnter), {7, 8}, A{A::LeftClick, {7, 8}}},
      {"space: left click", Press(HostKey::Space), {7, 8}, A{A::LeftClick, {7, 8}}},
      {"shift enter: right click", Press(HostKey::Enter, true), {7, 8}, A{A::RightClick, {7, 8}}},
      {"menu: right click", Press(HostKey::Menu), {7, 8}, A{A::RightClick, {7, 8}}},
      {"a held enter clicks once", Held(HostKey::Enter), {7, 8}, A{A::Move, {7, 8}}},
      {"a held space clicks once", Held(HostKey::Space), {7, 8}, A{A::Move, {7, 8}}},
      {"a held menu key clicks once", Held(HostKey::Menu), {7, 8}, A{A::Move, {7, 8}}},
      {"a held arrow goes on", Held(HostKey::Down), {7, 8}, A{A::Move, {7, 9}}},
      {"a letter is the program's", Press(HostKey::Letter), {7, 8}, std::nullopt},
      {"escape is the program's", Press(HostKey::Escape), {7, 8}, std::nullopt},
      {"ctrl arrow is the program's", Press(HostKey::Right, false, true), {7, 8}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PointerKeyFor(c.press, c.now, stars), c.expected) << c.name;
  // Without stars the page keys are not the pointer's.
  EXPECT_EQ(PointerKeyFor(Press(HostKey::PageDown), {1, 1}, {}), std::nullopt);
}

// Three conditions must hold together: the pointer shown, the graphics screen set and at least one
// star listed.
TEST(KeyboardPointer, WorksOnlyWhileTheProgramShowsThePointerOverTheMap) {
  NoInputHost host;
  Pc pc(host);
  // Set before the first check, so that a missing star list cannot be what makes the text screen
  // checks false.
  pc.status.stars = {{{1, 1}, "a"}};
  EXPECT_FALSE(PointerKeysWork(pc));
  pc.mouse.Show();
  EXPECT_FALSE(PointerKeysWork(pc)) << "text screen";
  SetGraphicsScreen(pc);
  EXPECT_TRUE(PointerKeysWork(pc));
  pc.status.stars.clear();
  EXPECT_FALSE(PointerKeysWork(pc)) << "no map: Hit key after a save";
  // The stars are put back before hiding the pointer, so the last check can fail the condition for
  // that reason alone.
  pc.status.stars = {{{1, 1}, "a"}};
  pc.mouse.Hide();
  EXPECT_FALSE(PointerKeysWork(pc));
}

TEST(KeyboardPointer, NamesTheStarThePanelRowOrTheMapUnderIt) {
  NoInputHost host;
  Pc pc(host);
  SetGraphicsScreen(pc);
  pc.status.stars = {{{100, 100}, "Sol, Yellow, Terrans"}};
  // Text positions count from 1, so row 4 covers the pixel lines from 3 * kCellHeight. The eight
  // characters fill columns 65 to 72, which end at x = 575 with cells 8 pixels wide. The check at
  // x = 600 is therefore to the right of the text and still gets the whole row's words; a blank
  // row gives "Panel".
  SetTextPosition(pc, 4, 65);
  WriteText(pc, "2) Dense");
  EXPECT_EQ(PointerPlaceName(pc, {100, 100}), "Sol, Yellow, Terrans");
  // A star answers for positions up to 3 pixels away on either axis here; 4 pixels to the right is
  // already "Map".
  EXPECT_EQ(PointerPlaceName(pc, {103, 97}), "Sol, Yellow, Terrans") << "on its symbol";
  EXPECT_EQ(PointerPlaceName(pc, {104, 100}), "Map");
  EXPECT_EQ(PointerPlaceName(pc, {600, 3 * kCellHeight + 5}), "2) Dense");
  EXPECT_EQ(PointerPlaceName(pc, {600, 200}), "Panel");
}

}  // namespace
}  // namespace qvs::test
