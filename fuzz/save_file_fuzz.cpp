// Any bytes, any length, as SAVE7.GAM: the program loads them through the
// same code qvsedit-run uses, edits the first and the last star, saves,
// and must end properly with nothing changed but the edited stars' fields.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/map_view.h"
#include "fuzz/fuzz_support.h"
#include "hosts/script/script_host.h"
#include "savegame/galaxy.h"
#include "savegame/layout.h"
#include "support/save_diff.h"

namespace {

using qvs::layout::kStarBufferSize;

struct Star {
  int x, y;
};

// The stars the program will load, read by the file layout alone.
std::vector<Star> StarsIn(const std::vector<std::uint8_t>& bytes) {
  std::vector<Star> stars;
  if (bytes.size() <= static_cast<std::size_t>(qvs::layout::kStarCount)) return stars;
  const int count = std::min<int>(bytes[qvs::layout::kStarCount], qvs::kMaxStars);
  for (int s = 1; s <= count; ++s) {
    const auto at = static_cast<std::size_t>(qvs::layout::StarRecordOffset(s));
    if (at + kStarBufferSize > bytes.size()) break;
    std::span<const std::uint8_t> record(bytes.data() + at, kStarBufferSize);
    stars.push_back({qvs::layout::ReadInt16(record, qvs::layout::FieldRecordOffset(qvs::StarX)),
                     qvs::layout::ReadInt16(record, qvs::layout::FieldRecordOffset(qvs::StarY))});
  }
  return stars;
}

// Where star s is drawn, with the map view's own bounds rule and
// conversion; nullopt when the map has no scale or the star is off screen.
std::optional<std::pair<int, int>> PixelOf(const std::vector<Star>& stars, std::size_t s) {
  qvs::MapScale map;
  for (const Star& star : stars) {
    const float x = static_cast<float>(star.x), y = static_cast<float>(star.y);
    map.MapMaxX = std::max(map.MapMaxX, x);
    map.MapMinX = std::min(map.MapMinX, x);
    map.MapMaxY = std::max(map.MapMaxY, y);
    map.MapMinY = std::min(map.MapMinY, y);
  }
  if (map.MapMaxX == map.MapMinX || map.MapMaxY == map.MapMinY) return std::nullopt;
  map.ScaleX = 480.0f / (map.MapMaxX - map.MapMinX);
  map.ScaleY = 460.0f / (map.MapMaxY - map.MapMinY);
  auto [px, py] = qvs::GalaxyToPixel(map, stars[s].x, stars[s].y);
  if (px < 0 || px > 500 || py < 0 || py > 479) return std::nullopt;
  return std::make_pair(px, py);
}

std::string Click(int x, int y, const char* button = "left") {
  return "click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\n";
}
std::string ClickRow(int row) { return Click(560, 16 * (row - 1) + 8); }

// Selects the star and works every kind of editor on it.
std::string EditStar(std::pair<int, int> pixel) {
  std::string script = Click(pixel.first, pixel.second);
  script += ClickRow(2) + "type Fuzzy\nkey Enter\n";
  script += ClickRow(4) + "type 77\nkey Enter\n";
  script += ClickRow(10) + "type 12\nkey Enter\n";
  script += ClickRow(6) + ClickRow(5);  // environment menu, entry 1
  script += ClickRow(8);
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> before(data, data + size);
  const std::string path = (qvs::fuzz::ScratchDir() / "SAVE7.GAM").string();
  qvs::test::WriteWholeFile(path, before);

  const std::vector<Star> stars = StarsIn(before);
  std::string script = "key 2\n";
  if (!stars.empty()) {
    if (auto pixel = PixelOf(stars, 0)) script += EditStar(*pixel);
    if (auto pixel = PixelOf(stars, stars.size() - 1)) {
      script += Click(pixel->first, pixel->second, "right");
      script += Click(250, 240);  // put it down mid-map, if there is room
      script += Click(12, 12);    // or in the corner
    }
  }
  script += "key S\nkey x\n";

  qvs::RunOptions options;
  options.dir = qvs::fuzz::ScratchDir();
  const qvs::RunResult result = qvs::RunScript(script, options);
  // To see what an input does: QVS_FUZZ_VERBOSE=1 fuzz_save_file FILE
  static const bool verbose = std::getenv("QVS_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "script:\n%s\n%s\n", script.c_str(), result.report.c_str());
  if (result.exit_status != 0) qvs::fuzz::Fault("qvsedit-run failed: " + result.error);

  const std::vector<std::uint8_t> after = qvs::test::ReadWholeFile(path);
  if (size == 0) {
    // The program's open leaves the empty file it found (or made).
    if (result.end != qvs::RunEnd::MissingFile) qvs::fuzz::Fault("an empty file did not end as missing");
    return 0;
  }
  qvs::test::AllowedChanges allowed;
  allowed.any_star = true;
  if (auto change = qvs::test::UnexpectedChange(before, after, allowed))
    qvs::fuzz::Fault(*change);
  if (result.end == qvs::RunEnd::Quit && before.size() < static_cast<std::size_t>(qvs::layout::kMinimumFileSize))
    qvs::fuzz::Fault("a file without its star count loaded");
  return 0;
}
