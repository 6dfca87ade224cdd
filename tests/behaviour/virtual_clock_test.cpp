// The scripted host's clock jumps over the stretches where the program
// only polls. Whatever the script, a run with the jump must equal the run
// taken poll by poll in all a user can see: the report, the final picture,
// every snap, the save file and the virtual time it ended at; only the
// number of polls may shrink. Hand-picked scripts aim at what depends on
// timing (a button held on a refused place beeps at every poll, keys
// arriving during the reserve's pause, the any-key prompt's discarding of
// keys typed ahead, steps meeting the editing loop between its keyboard
// and its mouse read); seeded random scripts do the rest.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/sample_galaxy.h"
#include "hosts/script/script_host.h"

#include "support/map_geometry.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"

namespace qvs::test {
namespace {

constexpr int kRandomScripts = 150;

using test::SampleStarPixels;

std::string At(PixelPoint p) { return test::ScriptPoint(p); }

// What a run leaves that a user can see, besides its report.
struct Outcome {
  RunResult result;
  std::vector<std::uint8_t> save_file;
  std::vector<std::vector<std::uint8_t>> pictures;  // final screen (if asked for), then each snap
};

// The cells a text-mode picture is drawn from.
bool SameTextScreen(const TextScreen& a, const TextScreen& b) {
  for (int row = 1; row <= TextScreen::kRows; ++row)
    for (int col = 1; col <= TextScreen::kCols; ++col)
      if (!(a.Cell(row, col) == b.Cell(row, col))) return false;
  return true;
}

class VirtualClockTest : public ::testing::Test {
 protected:
  // Snaps in a script are written as "snap @N" and land in the run's folder.
  Outcome Run(const std::string& script_text, VirtualClock clock, int snaps = 0,
              bool final_png = true) {
    const auto run_dir = dir / (clock == VirtualClock::JumpWhenIdle ? "jump" : "step");
    std::filesystem::remove_all(run_dir);
    std::filesystem::create_directories(run_dir);
    test::WriteWholeFile((run_dir / "SAVE7.GAM").string(), MakeSampleSaveFile());
    std::string script = script_text;
    for (std::size_t at; (at = script.find("snap @")) != std::string::npos;) {
      const std::size_t end = script.find('\n', at);
      const std::string n = script.substr(at + 6, end - at - 6);
      script.replace(at, end - at, "snap " + (run_dir / ("snap" + n + ".png")).string());
    }
    RunOptions options;
    options.dir = run_dir;
    if (final_png) options.png = run_dir / "final.png";
    options.clock = clock;
    Outcome outcome{
        RunScript(script, options), test::ReadWholeFile((run_dir / "SAVE7.GAM").string()), {}};
    if (final_png) outcome.pictures.push_back(test::ReadWholeFile(options.png->string()));
    // A snap after the program ended is never taken: it stays empty here.
    for (int n = 1; n <= snaps; ++n) {
      const auto snap = run_dir / ("snap" + std::to_string(n) + ".png");
      outcome.pictures.push_back(std::filesystem::exists(snap) ? test::ReadWholeFile(snap.string())
                                                               : std::vector<std::uint8_t>{});
    }
    return outcome;
  }

  // True when the jump skipped polls; fails the test on any difference.
  // The final picture is drawn from the screen compared here; writing it as
  // a PNG as well is left to the hand-picked cases, for time.
  bool JumpChangesNothing(const std::string& script, int snaps = 0, bool final_png = true) {
    const Outcome step = Run(script, VirtualClock::StepEveryPoll, snaps, final_png);
    const Outcome jump = Run(script, VirtualClock::JumpWhenIdle, snaps, final_png);
    EXPECT_EQ(step.result.exit_status, 0) << step.result.error << "\n" << script;
    EXPECT_EQ(jump.result.exit_status, step.result.exit_status) << script;
    EXPECT_EQ(jump.result.end, step.result.end) << script;
    EXPECT_EQ(jump.result.report, step.result.report) << script;
    EXPECT_EQ(jump.result.mode, step.result.mode) << script;
    EXPECT_TRUE(jump.result.graphics == step.result.graphics) << script;
    EXPECT_TRUE(SameTextScreen(jump.result.text, step.result.text)) << script;
    EXPECT_EQ(jump.result.tones, step.result.tones) << script;
    EXPECT_EQ(jump.result.elapsed_ms, step.result.elapsed_ms) << script;
    EXPECT_EQ(jump.save_file, step.save_file) << script;
    if (final_png) {
      EXPECT_FALSE(step.pictures[0].empty()) << "no final picture\n" << script;
    }
    for (std::size_t i = 0; i < step.pictures.size(); ++i)
      EXPECT_EQ(jump.pictures[i], step.pictures[i]) << "picture " << i << " differs\n" << script;
    EXPECT_LE(jump.result.polls, step.result.polls) << script;
    return jump.result.polls < step.result.polls;
  }

  test::TempDir dir;
  const std::vector<PixelPoint> stars = SampleStarPixels();
};

TEST_F(VirtualClockTest, TimingSensitiveScriptsRunAlikeWithAndWithoutTheJump) {
  const std::string a = At(stars[0]), b = At(stars[1]), c = At(stars[2]);
  struct Case {
    std::string script;
    int snaps;
  };
  const Case cases[] = {
      // A star picked up and held down on another one: a beep at every poll
      // for as long as the button stays down, then put down elsewhere.
      {"key 2\nclick " + a + " right\nmove " + b +
           "\npress left\nwait 3333\nrelease\nwait 777\n"
           "click 250 240\nwait 5000\nkey S\nwait 4000\nkey x\n",
       0},
      // Held outside the map while moving: no beep, nothing changes.
      {"key 2\nclick " + a +
           " right\nmove 600 300\npress left\nwait 6001\nrelease\nwait 999\n"
           "click 30 30\nwait 3000\nkey Q\n",
       0},
      // The reserve's two-second pause with keys arriving in it, at odd times.
      {"key 3\ntype 1200\nkey Enter\nwait 7\nkey x\nwait 1913\nkey Enter\nwait 4000\nkey 5\n", 0},
      {"key 3\ntype 5\nkey Enter\nwait 2017\nkey Enter\nwait 2999\nkey 4\nwait 3\nkey z\nkey 5\n",
       0},
      // Keys typed ahead of the any-key prompts, and one after.
      {"key 4\nkey a\nwait 1\nkey b\nwait 2500\nkey c\nkey 1\nwait 11\nkey Space\nwait 2000\nkey "
       "Enter\n"
       "wait 1500\nkey 5\n",
       0},
      // Steps meeting the editing loop at every point of its keyboard-mouse
      // round: waits of each length from 0 to 13 between a click and a key.
      {[&] {
         std::string s = "key 2\n";
         for (int w = 0; w <= 13; ++w)
           s += "click " + (w % 2 ? a : c) + "\nwait " + std::to_string(w * 97 + w) + "\nkey " +
                (w % 3 ? "x" : "Up") + "\n";
         return s + "wait 3000\nkey Q\n";
       }(),
       0},
      // Press and release apart, long holds on a panel row and on a menu.
      {"key 2\nclick " + a + "\nmove 560 " + std::to_string(RowY(6)) +
           "\npress left\nwait 4321\nrelease\n"
           "wait 2222\nmove 560 " +
           std::to_string(RowY(5)) +
           "\npress left\nwait 1234\nrelease\nwait 1500\n"
           "click 560 " +
           std::to_string(RowY(4)) +
           "\nwait 10\ntype 77\nwait 3000\nkey Enter\nwait 2000\n"
           "key S\nwait 2500\nkey x\n",
       0},
      // Right button held over empty space, both buttons, a burst typed ahead.
      {"key 2\nmove 300 200\npress right\nwait 2500\npress left\nwait 1700\nrelease\nburst a b c\n"
       "wait 3500\nclick " +
           b + "\nwait 2000\nkey q\n",
       0},
      // Snaps in the middle of long idle stretches and while a menu is open.
      {"snap @1\nwait 4999\nkey 2\nwait 3001\nsnap @2\nclick " + c + "\nwait 2500\nclick 560 " +
           std::to_string(RowY(3)) + "\nwait 1999\nsnap @3\nclick 560 " + std::to_string(RowY(5)) +
           "\nwait 2001\nsnap @4\n",
       4},
      // The script running out while waiting, after a trailing wait.
      {"key 2\nclick " + b + "\nwait 9000\n", 0},
      {"key 1\nwait 6000\n", 0},
  };
  int jumped = 0;
  for (const Case& c : cases) jumped += JumpChangesNothing(c.script, c.snaps);
  EXPECT_EQ(jumped, static_cast<int>(std::size(cases)));  // each one long enough to jump
}

// mt19937's output is fixed by the standard (a distribution's is not).
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  int Between(int lo, int hi) {
    return lo + static_cast<int>(engine_() % static_cast<std::uint32_t>(hi - lo + 1));
  }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(N) - 1))];
  }

 private:
  std::mt19937 engine_;
};

std::string RandomScript(Random& random, const std::vector<PixelPoint>& stars, int* snaps) {
  static const char* const kKeys[] = {"1", "2", "3",  "4",  "5",      "Enter", "Backspace", "Space",
                                      "x", "7", "F1", "Up", "Escape", "s",     "q"};
  static const char* const kTexts[] = {"12", "Nova", "250", "-3", "1E3", "9999999", "ab cd"};
  static const char* const kButtons[] = {"left", "right", "both"};
  std::string script = random.Between(0, 3) ? "key 2\n" : "";
  *snaps = 0;
  for (int n = random.Between(4, 30); n > 0; --n) {
    auto point = [&] {
      switch (random.Between(0, 3)) {
        case 0:
          return "560 " + std::to_string(RowY(random.Between(1, 16)) + random.Between(-7, 7));
        case 1:
          return std::to_string(random.Between(0, 639)) + " " +
                 std::to_string(random.Between(0, 479));
        default:
          return At(stars[static_cast<std::size_t>(
              random.Between(0, static_cast<int>(stars.size()) - 1))]);
      }
    };
    switch (random.Between(0, 11)) {
      case 0:
      case 1:
      case 2:
        script += "click " + point() + " " + random.Pick(kButtons) + "\n";
        break;
      case 3:
        script += "move " + point() + "\npress " + random.Pick(kButtons) + "\n";
        break;
      case 4:
        script += "release\n";
        break;
      case 5:
      case 6:
        script += std::string("key ") + random.Pick(kKeys) + "\n";
        break;
      case 7:
        script += std::string("type ") + random.Pick(kTexts) + "\nkey Enter\n";
        break;
      case 8:
        script += "burst " + std::string(random.Pick(kKeys)) + " " + random.Pick(kKeys) + "\n";
        break;
      case 9:  // one snap at most: a picture takes longer than a whole run
        script += *snaps == 0 ? "snap @" + std::to_string(++*snaps) + "\n" : "key Enter\n";
        break;
      default: {
        // Mostly short waits, at any point of a loop's round; now and then
        // a long idle stretch.
        const int ms = random.Between(0, 4) ? random.Between(0, 60) : random.Between(500, 4000);
        script += "wait " + std::to_string(ms) + "\n";
      }
    }
  }
  return script;
}

TEST_F(VirtualClockTest, RandomScriptsRunAlikeWithAndWithoutTheJump) {
  int jumped = 0;
  for (std::uint32_t seed = 1; seed <= kRandomScripts; ++seed) {
    Random random(seed);
    int snaps = 0;
    const std::string script = RandomScript(random, stars, &snaps);
    SCOPED_TRACE("seed " + std::to_string(seed));
    jumped += JumpChangesNothing(script, snaps, false);
    if (HasFailure()) return;
  }
  // Every run ends with a second of idling, so every one can jump.
  EXPECT_EQ(jumped, kRandomScripts);
}

TEST_F(VirtualClockTest, TheLongestWaitsFinishAtOnce) {
  constexpr std::int64_t kLongest = 2'147'483'647;
  const std::string wait = "wait " + std::to_string(kLongest) + "\n";
  // Every kind of idle loop: the menu, a text screen, the editing loop, a
  // held button, a star held outside the map (then put back), a menu, a
  // typed entry.
  const std::string script =
      "key 1\n" + wait + "key Enter\n" + wait + "key 2\n" + wait + "click " + At(stars[0]) + "\n" +
      wait + "press left\n" + wait + "release\n" + wait + "click " + At(stars[1]) + " right\n" +
      wait + "move 600 300\npress left\n" + wait + "release\nclick " + At(stars[1]) + "\n" + wait +
      "click 560 " + std::to_string(RowY(6)) + "\n" + wait + "click 560 " +
      std::to_string(RowY(5)) + "\n" + wait + "click 560 " + std::to_string(RowY(4)) + "\n" + wait +
      "type 42\n" + wait + "key Enter\n" + wait + "key S\n" + wait + "key x\n";
  const auto start = std::chrono::steady_clock::now();
  const Outcome long_run = Run(script, VirtualClock::JumpWhenIdle);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(long_run.result.end, RunEnd::Quit) << long_run.result.report;
  EXPECT_LT(long_run.result.polls, 100'000);
  EXPECT_LT(seconds, 5.0);
  // It ends on the last key, 25 steps 50 ms apart, 15 of them after a longest wait.
  EXPECT_EQ(long_run.result.elapsed_ms, 25 * 50 + 15 * kLongest);

  // Nothing happens in an idle stretch, so its length makes no difference:
  // the same session with three-second waits, taken poll by poll, ends the same.
  std::string short_script = script;
  const std::string short_wait = "wait 3000\n";
  for (std::size_t at; (at = short_script.find(wait)) != std::string::npos;)
    short_script.replace(at, wait.size(), short_wait);
  const Outcome short_run = Run(short_script, VirtualClock::StepEveryPoll);
  EXPECT_EQ(long_run.result.report, short_run.result.report);
  EXPECT_EQ(long_run.pictures, short_run.pictures);
  EXPECT_EQ(long_run.save_file, short_run.save_file);
  EXPECT_NE(long_run.save_file, MakeSampleSaveFile());  // the session did save its edits
}

}  // namespace
}  // namespace qvs::test
