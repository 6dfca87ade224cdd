// Random sessions as a property: seeded random clicks (left, right, both,
// anywhere), keys and typed text on random galaxies. Ending with S, the
// file keeps its length and differs only in the record heads of stars a
// click could have reached, at the bytes a save writes; ending with Q,
// nothing changes. Random entries to the reserve tool touch only its four
// bytes. A failing case is written out with the command that replays it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/map_view.h"
#include "editor/screen_layout.h"
#include "editor/star_pick.h"
#include "savegame/layout.h"
#include "savegame/save_image.h"
#include "hosts/script/script_host.h"

#include "savegame_fixture.h"
#include "support/map_geometry.h"
#include "support/save_diff.h"

namespace qvs::test {
namespace {

constexpr int kSessions = 200;
constexpr int kReserveEntries = 60;

// mt19937's output is fixed by the standard (a distribution's is not), so
// a seed replays the same case everywhere.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  int Between(int lo, int hi) {
    return lo + static_cast<int>(engine_() % static_cast<std::uint32_t>(hi - lo + 1));
  }
  bool OneIn(int n) { return Between(1, n) == 1; }

 private:
  std::mt19937 engine_;
};

struct Galaxy {
  SaveImage image{0};
  int loaded = 0;               // stars the program loads
  std::vector<GalaxyPoint> at;  // star s at [s - 1]
};

Galaxy RandomGalaxy(Random& random, std::uint32_t seed) {
  Galaxy g;
  g.image = SaveImage::RandomFiller(seed);
  const int count = random.OneIn(10) ? random.Between(109, 255) : random.Between(2, 40);
  g.image.SetStarCount(static_cast<std::uint8_t>(count));
  g.loaded = std::min(count, kMaxStars);
  // Narrow galaxies let panel clicks land on stars; wide ones and the 16-bit
  // extremes try the scale.
  const int span = std::array{60, 130, 500, 2000, 30000}[random.Between(0, 4)];
  const int low = random.OneIn(4) ? -span / 2 : 0;
  for (int s = 1; s <= g.loaded; ++s) {
    int x = low + random.Between(0, span), y = low + random.Between(0, span);
    if (span == 30000 && random.OneIn(5)) x = random.OneIn(2) ? -32768 : 32767;
    if (s == 1) x = low, y = low;                // two corners, so the map
    if (s == 2) x = low + span, y = low + span;  // never spans zero
    g.image.SetStarField(s, StarField::StarX, static_cast<std::int16_t>(x));
    g.image.SetStarField(s, StarField::StarY, static_cast<std::int16_t>(y));
    g.at.push_back({x, y});
    if (random.OneIn(3))
      g.image.SetStarField(s, StarField::Owner, static_cast<std::int16_t>(random.Between(-1, 5)));
    if (random.OneIn(3))
      g.image.SetStarField(s, StarField::PlanetSize,
                           static_cast<std::int16_t>(random.Between(0, 250)));
    if (random.OneIn(2)) {
      std::string name = "Star" + std::to_string(s);
      g.image.SetStarName(s, name + '\0');
    }
  }
  return g;
}

struct Session {
  std::string body;         // everything before the final key
  std::set<int> reachable;  // stars some click could select
};

// Keys and text without q and s, so only the final key ends the session.
std::string RandomText(Random& random) {
  static const std::string chars = "0123456789abcdefghijklmnoprtuvwxyz.-+&EDH !#";
  std::string text;
  for (int n = random.Between(0, 14); n > 0; --n)
    text += chars[static_cast<std::size_t>(random.Between(0, static_cast<int>(chars.size()) - 1))];
  return text;
}

Session RandomSession(Random& random, const Galaxy& g) {
  const MapScale map = test::ScaleOfStars(g.at);
  Session session;
  std::vector<PixelPoint> clicks;
  auto click = [&](int x, int y, const char* button) {
    session.body += "click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\n";
    clicks.push_back({x, y});
  };
  session.body = "key 2\n";
  for (int n = random.Between(5, 40); n > 0; --n) {
    switch (random.Between(0, 9)) {
      case 0:
      case 1:
      case 2: {  // on a star, where the clicks matter most
        // y is drawn first: the order the sessions were recorded with.
        const int y = g.at[static_cast<std::size_t>(random.Between(0, g.loaded - 1))].y;
        const int x = g.at[static_cast<std::size_t>(random.Between(0, g.loaded - 1))].x;
        auto [px, py] = GalaxyToPixel(map, {x, y});
        px = std::clamp(px + random.Between(-2, 2), 0, kScreenWidth - 1);
        py = std::clamp(py + random.Between(-2, 2), 0, kScreenHeight - 1);
        click(px, py, random.OneIn(3) ? "right" : "left");
        break;
      }
      case 3:
      case 4:  // a panel row
        click(random.Between(kPanelInteriorLeft, kScreenWidth - 1),
              kCellHeight * random.Between(0, 13) + random.Between(0, kCellHeight - 1), "left");
        break;
      case 5:  // anywhere, any button
        click(random.Between(0, kScreenWidth - 1), random.Between(0, kScreenHeight - 1),
              std::array{"left", "right", "both"}[random.Between(0, 2)]);
        break;
      case 6:
      case 7:
        session.body += "type " + RandomText(random) + "\nkey Enter\n";
        break;
      case 8:
        session.body +=
            std::string("key ") +
            std::array{
                "Backspace", "Enter", "F1", "Up", "Escape", "x", "1", "Tab"}[random.Between(0, 7)] +
            "\n";
        break;
      case 9:
        session.body += "move " + std::to_string(random.Between(0, kScreenWidth - 1)) + " " +
                        std::to_string(random.Between(0, kScreenHeight - 1)) + "\n";
        break;
    }
  }
  // Unwind whatever is open: an entry takes Enter, a menu a click at the
  // height of its first entry, a star being moved a click in the map.
  session.body += "key Enter\n";
  for (int x = 30; x <= 470; x += 110) click(x, 56, "left");

  // A click selects among the stars it reaches, whichever it takes.
  const qvs::Galaxy loaded = test::GalaxyOf(g.at);
  for (PixelPoint pixel : clicks) {
    for (int s : StarsUnderClick(map, loaded, pixel)) session.reachable.insert(s);
  }
  return session;
}

class RandomSessionTest : public ::testing::Test {
 protected:
  RunResult Run(const std::string& script) {
    RunOptions options;
    options.dir = dir.path();
    return RunScript(script, options);
  }
  std::vector<std::uint8_t> OnDisk() const {
    return test::ReadWholeFile((dir / "SAVE7.GAM").string());
  }

  // Keeps a failing case where qvsedit-run can replay it and says how.
  std::string Replay(const std::string& what, std::uint32_t seed,
                     const std::vector<std::uint8_t>& file, const std::string& script) {
    const auto keep = std::filesystem::path(QVS_BINARY_DIR) / "random-session-failures" /
                      (what + "-" + std::to_string(seed));
    std::filesystem::create_directories(keep);
    test::WriteWholeFile((keep / "SAVE7.GAM").string(), file);
    test::WriteWholeFile((keep / "session.script").string(),
                         std::vector<std::uint8_t>(script.begin(), script.end()));
    return "seed " + std::to_string(seed) + ", script:\n" + script +
           "replay (on a copy of the file):\n  " + QVS_BINARY_DIR + "/qvsedit-run --dir " +
           keep.string() + " " + (keep / "session.script").string();
  }

  test::TempDir dir;
};

TEST_F(RandomSessionTest, SavingChangesOnlyTheClickedStarsAndQuittingChangesNothing) {
  int saved_with_changes = 0;
  for (std::uint32_t seed = 1; seed <= kSessions; ++seed) {
    Random random(seed);
    const Galaxy g = RandomGalaxy(random, seed);
    const Session session = RandomSession(random, g);
    const std::vector<std::uint8_t>& original = g.image.bytes();

    for (const char* ending : {"key S\nkey x\n", "key Q\n"}) {
      const std::string script = session.body + ending;
      const bool save = ending[4] == 'S';
      g.image.WriteTo(dir.path());
      const RunResult result = Run(script);
      const auto after = OnDisk();

      test::AllowedChanges allowed;
      if (save) allowed.stars = session.reachable;
      const auto change = test::UnexpectedChange(original, after, allowed);
      const bool ended = result.end == RunEnd::Quit || result.end == RunEnd::InputExhausted;
      if (change || !ended || result.exit_status != 0) {
        ADD_FAILURE() << (change ? *change
                                 : "the run ended as " + std::string(RunEndName(result.end)))
                      << "\n"
                      << result.error << "\n"
                      << Replay(save ? "save" : "quit", seed, original, script);
        return;
      }
      if (save && after != original) ++saved_with_changes;
    }
  }
  // The property says little unless many sessions really do save edits.
  EXPECT_GT(saved_with_changes, kSessions / 3);
}

TEST_F(RandomSessionTest, TheReserveToolChangesOnlyTheReserveBytes) {
  int written = 0;
  for (std::uint32_t seed = 1; seed <= kReserveEntries; ++seed) {
    Random random(seed);
    const SaveImage image = SaveImage::RandomFiller(seed + 1000);
    const std::vector<std::uint8_t>& original = image.bytes();
    std::string entry = RandomText(random);
    if (random.OneIn(2)) entry = std::to_string(random.Between(-999999, 9999999));
    const std::string script =
        "key 3\ntype " + entry + "\nkey Enter\nwait 2500\nkey Enter\nkey 5\n";
    image.WriteTo(dir.path());
    const RunResult result = Run(script);
    const auto after = OnDisk();
    test::AllowedChanges reserve;
    reserve.reserve = true;
    const auto change = test::UnexpectedChange(original, after, reserve);
    // An error (a total past 32 bits) must leave the old amount in place.
    const bool sound =
        result.end == RunEnd::Quit || (result.end == RunEnd::Error && after == original);
    if (change || !sound) {
      ADD_FAILURE() << (change ? *change
                               : "the run ended as " + std::string(RunEndName(result.end)))
                    << "\n"
                    << Replay("reserve", seed, original, script);
      return;
    }
    if (after != original) ++written;
  }
  // Most entries are no number and add 0; enough must really add some.
  EXPECT_GT(written, kReserveEntries / 4);
}

}  // namespace
}  // namespace qvs::test
