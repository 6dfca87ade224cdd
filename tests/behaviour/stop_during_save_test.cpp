// A stop from outside (SIGINT or SIGTERM in the window host) is seen at the
// program's next poll. Arriving while S is being carried out, it must let
// the save finish whole: SaveGalaxy polls only once every marked star is
// written and the file closed. Arriving before S, nothing is written.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"

#include "editor_test_support.h"
#include "support/input_queue_host.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

// When the stop arrives, as the window host sees a signal at its next poll.
enum class Stop { Never, AtTheFirstWrite, OnceTheInputIsOut };

class StopDuringSaveTest : public test::SessionTest {
 protected:
  void SetUp() override {
    std::vector<test::StarSpec> stars = test::CornerStars();
    for (int i = 0; i < 4; ++i) {
      test::StarSpec s;
      s.x = 100 + 80 * i, s.y = 120 + 60 * i, s.size = 30;
      stars.push_back(s);
    }
    WriteGalaxy(stars);
  }
  // Sizes of stars 3 to 6 edited; then, when asked, S and a key for the
  // last prompt. The waits let the panel's redraw see the button up.
  static void Edit(test::InputQueueHost& host, bool save) {
    host.Type("2");
    for (int i = 0; i < 4; ++i) {
      host.Click(100 + 80 * i, 120 + 60 * i);
      host.Wait(4);
      host.Click(560, 16 * 3 + 8);  // row 4: the size
      host.Type(std::to_string(90 + i) + "\r");
      host.Wait(4);
    }
    if (save) host.Type("Sx");
  }
  // Runs the program as qvsedit does; true when the stop ended it.
  bool Run(bool save, Stop when) {
    bool stop = false;
    auto disk = MakeDirectoryFileLayer(dir.path());
    test::TestFileLayer files(*disk);
    if (when == Stop::AtTheFirstWrite)
      files.OnOperation(test::FileOperation::Write, [&stop](const test::FileOp&) { stop = true; });
    test::InputQueueHost host;
    host.before_poll = [&](Pc&) {
      if (when == Stop::OnceTheInputIsOut && host.Empty()) stop = true;
      if (stop) throw HostStop{HostStop::Reason::Signal};
    };
    Edit(host, save);
    Pc pc(host);
    try {
      EXPECT_EQ(RunProgram(pc, files), EndKind::Quit);
    } catch (const HostStop& stopped) {
      return stopped.reason == HostStop::Reason::Signal;
    }
    return false;
  }
};

TEST_F(StopDuringSaveTest, AStopArrivingWhileSavingLetsEveryMarkedStarBeWritten) {
  EXPECT_FALSE(Run(true, Stop::Never));
  const std::vector<std::uint8_t> whole_save = Saved().bytes();
  ASSERT_NE(whole_save, original.bytes());
  for (int s = 3; s <= 6; ++s)
    ASSERT_EQ(Saved().StarFieldValue(s, StarField::PlanetSize), 90 + s - 3);

  original.WriteTo(dir.path());
  EXPECT_TRUE(Run(true, Stop::AtTheFirstWrite));
  EXPECT_TRUE(Saved().bytes() == whole_save);
}

TEST_F(StopDuringSaveTest, AStopAfterTheEditsBeforeSWritesNothing) {
  EXPECT_TRUE(Run(false, Stop::OnceTheInputIsOut));
  EXPECT_TRUE(Saved().bytes() == original.bytes());
}

}  // namespace
}  // namespace qvs::test
