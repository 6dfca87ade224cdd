// Any bytes laid over a well-formed SAVE7.GAM: the program loads the file
// through the same code qvsedit-run uses, edits the first and the last star,
// saves, and must end properly with nothing changed but the edited stars'
// fields. The base is the sample galaxy, a whole file, so even an empty
// input loads stars; the fuzzer's bytes replace, in this order, the star
// count, the six empire names and the first 112 bytes (all that is read)
// of each star record from star 1 on. Short inputs thus reach every value
// the program reads, and bytes no load looks at are never spent on.
// QVS_FUZZ_SAVE_WHOLE=1 takes the bytes as the whole file instead, of any
// length (short files end in ErrorExit); tools/benchmark compares the two.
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
#include "editor/star_pick.h"
#include "savegame/galaxy.h"
#include "savegame/layout.h"
#include "savegame/sample_galaxy.h"
#include "hosts/script/script_host.h"
#include "base/ends.h"

#include "fuzz_support.h"
#include "support/map_geometry.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"

namespace {

using qvs::layout::kStarBufferSize;

// The sample galaxy with the fuzzer's bytes laid over the values it reads.
std::vector<std::uint8_t> SaveFileFrom(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> base = qvs::MakeSampleSaveFile();
  std::vector<std::uint8_t> file = base;
  auto lay = [&](std::int64_t at, std::size_t length) {
    const std::size_t n = std::min(length, size);
    std::copy(data, data + n, file.begin() + at);
    data += n;
    size -= n;
  };
  lay(qvs::layout::kStarCount, 1);
  lay(qvs::layout::kEmpireNames, qvs::layout::kEmpireCount * qvs::layout::kEmpireNameSize);
  for (int s = 1; s <= qvs::kMaxStars && size > 0; ++s)
    lay(qvs::layout::StarRecordOffset(s), kStarBufferSize);
  return file;
}

// The stars the program will load, read by the file layout alone.
std::vector<qvs::GalaxyPoint> StarsIn(const std::vector<std::uint8_t>& bytes) {
  std::vector<qvs::GalaxyPoint> stars;
  if (bytes.size() <= static_cast<std::size_t>(qvs::layout::kStarCount)) return stars;
  const int count = std::min<int>(bytes[qvs::layout::kStarCount], qvs::kMaxStars);
  for (int s = 1; s <= count; ++s) {
    const auto at = static_cast<std::size_t>(qvs::layout::StarRecordOffset(s));
    if (at + kStarBufferSize > bytes.size()) break;
    std::span<const std::uint8_t> record(bytes.data() + at, kStarBufferSize);
    stars.push_back(
        {qvs::layout::ReadInt16(
             record, qvs::layout::FieldRecordOffset(qvs::FieldNumber(qvs::StarField::StarX))),
         qvs::layout::ReadInt16(
             record, qvs::layout::FieldRecordOffset(qvs::FieldNumber(qvs::StarField::StarY)))});
  }
  return stars;
}

class Session {
 public:
  void Click(int x, int y, const char* button = "left") {
    script += "click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\n";
    clicks.push_back({x, y});
  }
  void ClickRow(int row) { Click(560, qvs::test::RowY(row)); }
  void Type(const char* text) { script += std::string("type ") + text + "\nkey Enter\n"; }

  // Selects the star and works every kind of editor on it.
  void EditStar(qvs::PixelPoint pixel) {
    Click(pixel.x, pixel.y);
    ClickRow(2), Type("Fuzzy");
    ClickRow(4), Type("77");
    ClickRow(10), Type("12");
    ClickRow(6), ClickRow(5);  // environment menu, entry 1
    ClickRow(8);
  }

  // Every star a click could have selected, wherever the program was: a
  // click selects among the stars it reaches.
  std::set<int> Reachable(const qvs::MapScale& map,
                          const std::vector<qvs::GalaxyPoint>& stars) const {
    const qvs::Galaxy galaxy = qvs::test::GalaxyOf(stars);
    std::set<int> reachable;
    for (qvs::PixelPoint pixel : clicks) {
      for (int s : qvs::StarsUnderClick(map, galaxy, pixel)) reachable.insert(s);
    }
    return reachable;
  }

  std::string script = "key 2\n";
  std::vector<qvs::PixelPoint> clicks;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool whole_file = std::getenv("QVS_FUZZ_SAVE_WHOLE") != nullptr;
  const std::vector<std::uint8_t> before =
      whole_file ? std::vector<std::uint8_t>(data, data + size) : SaveFileFrom(data, size);
  const std::string path = (qvs::test::ProcessTempDir() / "SAVE7.GAM").string();
  qvs::test::WriteWholeFile(path, before);

  const std::vector<qvs::GalaxyPoint> stars = StarsIn(before);
  const std::optional<qvs::MapScale> map =
      stars.empty() ? std::nullopt : std::optional(qvs::test::ScaleOfStars(stars));
  Session session;
  if (map) {
    session.EditStar(qvs::GalaxyToPixel(*map, {stars.front().x, stars.front().y}));
    auto [px, py] = qvs::GalaxyToPixel(*map, {stars.back().x, stars.back().y});
    session.Click(px, py, "right");
    session.Click(250, 240);  // put it down mid-map, if there is room
    session.Click(12, 12);    // or in the corner
  }
  const std::string script = session.script + "key S\nkey x\n";

  qvs::RunOptions options;
  options.dir = qvs::test::ProcessTempDir();
  const qvs::RunResult result = qvs::RunScript(script, options);
  // To see what an input does: QVS_FUZZ_VERBOSE=1 fuzz_save_file FILE
  static const bool verbose = std::getenv("QVS_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "script:\n%s\n%s\n", script.c_str(), result.report.c_str());
  if (result.exit_status != 0) qvs::fuzz::Fault("qvsedit-run failed: " + result.error);

  const std::vector<std::uint8_t> after = qvs::test::ReadWholeFile(path);
  if (before.empty()) {
    // The empty file was there before: the missing-file end leaves it.
    if (result.end != qvs::RunEnd::MissingFile)
      qvs::fuzz::Fault("an empty file did not end as missing");
    return 0;
  }
  qvs::test::AllowedChanges allowed;
  if (map) allowed.stars = session.Reachable(*map, stars);
  if (auto change = qvs::test::UnexpectedChange(before, after, allowed)) qvs::fuzz::Fault(*change);
  // The only failure: a file cut short. (A map of zero span opens too.)
  const bool whole = before.size() >= static_cast<std::size_t>(qvs::layout::kMinimumFileSize);
  const bool should_fail = !whole;
  if ((result.end == qvs::RunEnd::Error) != should_fail)
    qvs::fuzz::Fault(std::string("ended as ") + qvs::RunEndName(result.end) +
                     (should_fail ? ", not in ErrorExit" : " though nothing failed"));
  return 0;
}
