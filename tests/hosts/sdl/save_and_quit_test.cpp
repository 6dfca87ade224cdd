#include "hosts/sdl/save_and_quit.h"

#include <chrono>

#include <gtest/gtest.h>

#include "pc/pc.h"

namespace qvs::test {
namespace {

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
    pc.keyboard.Push(Key::Char('x'));  // typed before: not after the S
    SaveAndQuit quit;
    EXPECT_FALSE(quit.UntilDue(t0));
    quit.Begin(pc);
    ASSERT_EQ(pc.keyboard.Pop(), Key::Char('S'));
    EXPECT_FALSE(pc.keyboard.Pop());
    quit.Follow(pc, t0);
    EXPECT_FALSE(quit.UntilDue(t0)) << "nothing due before the save has ended";
    pc.status.unsaved_changes = false;
    pc.status.file_saved = saves;
    quit.Follow(pc, t0 + std::chrono::seconds(1));
    if (saves) {
      EXPECT_EQ(quit.UntilDue(t0 + std::chrono::seconds(1)), SaveAndQuit::kSavedShownFor);
      quit.Follow(pc, t0 + std::chrono::seconds(2));
      EXPECT_FALSE(pc.keyboard.Pop()) << "the saved screen is left in view a moment";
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
