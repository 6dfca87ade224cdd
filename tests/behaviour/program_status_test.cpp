// What the program tells its host about where it stands: the main menu
// waiting for its key, and stars changed in the session but not written.
// The window offers a new game folder and asks before closing on these.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"

#include "editor_test_support.h"
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

using test::CornerStars;
using test::ImageOf;

// A script host that notes the status at every poll, before the poll
// delivers anything: what the host would see at that moment.
class StatusWatchingHost : public Host {
 public:
  explicit StatusWatchingHost(Script script) : inner_(std::move(script)) {}
  void Poll(Pc& pc) override {
    Note(pc.status);
    inner_.Poll(pc);
  }
  void Pause(Pc& pc, double seconds) override { inner_.Pause(pc, seconds); }
  void Tone(Pc& pc, int hz, double ticks) override { inner_.Tone(pc, hz, ticks); }

  // The statuses seen, each change once: "M" menu waiting, "U" unsaved
  // changes, "-" neither.
  const std::vector<std::string>& Changes() const { return changes_; }

 private:
  void Note(const ProgramStatus& status) {
    static const char* const kNames[] = {"-", "U", "M", "MU"};
    const std::string now =
        kNames[(status.menu_waiting ? 2 : 0) + (status.unsaved_changes ? 1 : 0)];
    if (changes_.empty() || changes_.back() != now) changes_.push_back(now);
  }
  ScriptHost inner_;
  std::vector<std::string> changes_;
};

class ProgramStatusTest : public ::testing::Test {
 protected:
  ProgramStatusTest() { ImageOf(CornerStars()).WriteTo(dir.path()); }

  std::vector<std::string> StatusesOf(const std::string& script_text, FileLayer* files = nullptr) {
    auto script = ParseScript(script_text);
    EXPECT_TRUE(script.has_value());
    StatusWatchingHost host(std::move(*script));
    Pc pc(host);
    auto own = MakeDirectoryFileLayer(dir.path());
    try {
      RunProgram(pc, files ? *files : *own);
    } catch (const HostStop&) {
    }
    return host.Changes();
  }

  test::TempDir dir;
};

// Star A of the corner galaxy is on pixel (10, 10); the panel's size row
// is row 4, its first item row 2.
constexpr const char* kSelectA = "click 10 10\n";
constexpr const char* kEditSize = "click 560 56\ntype 77\nkey Enter\n";

TEST_F(ProgramStatusTest, TheMenuWaitsOnlyWhileItTakesItsKey) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> statuses;
  };
  const Case cases[] = {
      {"menu left alone", "wait 500\n", {"M"}},
      {"instructions and back", "key 1\nkey Enter\n", {"M", "-", "M"}},
      {"credits and back", "key 4\nkey x\n", {"M", "-", "M"}},
      {"reserve raised and back",
       "key 3\ntype 100\nkey Enter\nwait 3000\nkey Enter\n",
       {"M", "-", "M"}},
      {"keys that are no choice", "key 9 x Enter\n", {"M"}},
      {"an editing session", "key 2\n", {"M", "-"}},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusesOf(c.script), c.statuses) << c.what;
}

TEST_F(ProgramStatusTest, UnsavedFromTheFirstMarkedStarUntilTheSaveIsWritten) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> statuses;
  };
  const Case cases[] = {
      {"selecting changes nothing",
       std::string("key 2\n") + kSelectA + "click 490 470\n",
       {"M", "-"}},
      {"a typed item", std::string("key 2\n") + kSelectA + kEditSize, {"M", "-", "U"}},
      // Opening an item marks the star, whatever is chosen in it.
      {"a choice menu opened",
       std::string("key 2\n") + kSelectA + "click 560 88\n",
       {"M", "-", "U"}},
      {"a star picked up",
       std::string("key 2\n") + kSelectA + "click 10 10 right\n",
       {"M", "-", "U"}},
      // Saved: nothing is unsaved while "Hit key to return to DOS." waits.
      {"saved with S",
       std::string("key 2\n") + kSelectA + kEditSize + "key S\nwait 200\nkey x\n",
       {"M", "-", "U", "-"}},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusesOf(c.script), c.statuses) << c.what;
}

TEST_F(ProgramStatusTest, AFailedSaveLeavesNothingUnsavedOnTheErrorScreen) {
  auto disk = MakeDirectoryFileLayer(dir.path());
  test::TestFileLayer faulty(*disk);
  faulty.FailEvery(test::FileOperation::Write);
  auto statuses = StatusesOf(
      std::string("key 2\n") + kSelectA + kEditSize + "key S\nwait 200\nkey x\n", &faulty);
  ASSERT_TRUE(faulty.Failed());
  EXPECT_EQ(statuses, (std::vector<std::string>{"M", "-", "U", "-"}));
}

}  // namespace
}  // namespace qvs::test
