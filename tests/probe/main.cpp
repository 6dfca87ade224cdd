// qvsedit-probe: where the editing session draws things and what the
// window's pointer looks like, from the program's own code, for the tests
// that are not C++ (the window and browser tests, the benchmark):
//   qvsedit-probe stars FILE                 "STAR PX PY" per star
//   qvsedit-probe star FILE STAR             "PX PY"
//   qvsedit-probe free-place FILE STAR MARGIN  "PX PY": a place the move takes
//   qvsedit-probe row ROW                    the pixel line of a text row
//   qvsedit-probe galaxy FILE X Y [X Y]...   writes a save file of these
//                                            stars, named S1, S2...
//   qvsedit-probe pointer                    the arrow, one line per row:
//                                            B black, W white, . see-through
// Status 2 for a wrong command line, 1 for a file it cannot use.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "savegame/save_image.h"
#include "hosts/common/frame.h"

#include "support/map_geometry.h"
#include "support/save_diff.h"

namespace qvs::test {
namespace {

constexpr const char* kUsage =
    "usage: qvsedit-probe stars FILE | star FILE STAR | free-place FILE STAR MARGIN | row ROW | "
    "galaxy FILE X Y [X Y]... | pointer\n";

// A coordinate: a whole number within 16 bits.
std::optional<int> Coordinate(std::string_view text) {
  const bool minus = !text.empty() && text[0] == '-';
  if (minus) text.remove_prefix(1);
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (minus) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return value;
}

// A save file holding these stars, for the tests to craft galaxies with:
// names S1, S2..., colour 0, size 50, no owner.
int WriteGalaxy(const std::string& file, const std::vector<std::string_view>& coordinates) {
  if (coordinates.empty() || coordinates.size() % 2 != 0 ||
      coordinates.size() / 2 > static_cast<std::size_t>(kMaxStars)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  SaveImage image;
  const int count = static_cast<int>(coordinates.size() / 2);
  image.SetStarCount(static_cast<std::uint8_t>(count));
  for (int s = 1; s <= count; ++s) {
    const std::optional<int> x = Coordinate(coordinates[2 * (s - 1)]);
    const std::optional<int> y = Coordinate(coordinates[2 * (s - 1) + 1]);
    if (!x || !y) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    // Appended: GCC 12 at -O3 warns (-Wrestrict) on "S" + a temporary.
    image.SetStarName(s, std::string("S").append(std::to_string(s)).append(1, '\0'));
    image.SetStarField(s, StarField::StarX, static_cast<std::int16_t>(*x));
    image.SetStarField(s, StarField::StarY, static_cast<std::int16_t>(*y));
    image.SetStarField(s, StarField::PlanetSize, 50);
    image.SetStarField(s, StarField::Owner, -1);
  }
  for (int e = 1; e <= 6; ++e)
    image.SetEmpireName(e, std::string("Empire").append(std::to_string(e)));
  const std::filesystem::path path(file);
  image.WriteTo(path.parent_path().empty() ? "." : path.parent_path(), path.filename().string());
  return 0;
}

std::optional<int> Number(std::string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The arrow as DrawPointerArrow leaves it on a frame of a colour it never
// draws in.
void PrintPointer() {
  constexpr std::uint32_t kThrough = 0x123456;
  constexpr int kSize = 32;
  Frame frame;
  frame.pixels.assign(frame.pixels.size(), kThrough);
  DrawPointerArrow(frame, 0, 0);
  int last_row = -1;
  std::vector<std::string> rows;
  for (int y = 0; y < kSize; ++y) {
    std::string row;
    for (int x = 0; x < kSize; ++x) {
      const std::uint32_t c = frame.At(x, y);
      row += c == 0x000000 ? 'B' : c == 0xFFFFFF ? 'W' : '.';
    }
    row.erase(row.find_last_not_of('.') + 1);
    if (!row.empty()) last_row = y;
    rows.push_back(row);
  }
  for (int y = 0; y <= last_row; ++y) std::printf("%s\n", rows[y].c_str());
}

int Run(const std::vector<std::string_view>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "pointer") {
    PrintPointer();
    return 0;
  }
  if (args.size() >= 2 && args[0] == "galaxy")
    return WriteGalaxy(std::string(args[1]), {args.begin() + 2, args.end()});
  if (args.size() == 2 && args[0] == "row") {
    const std::optional<int> row = Number(args[1]);
    if (!row || *row < 1 || *row > kGraphicsRows) {
      std::fprintf(stderr, "qvsedit-probe: no text row %.*s\n", static_cast<int>(args[1].size()),
                   args[1].data());
      return 2;
    }
    std::printf("%d\n", RowY(*row));
    return 0;
  }
  const bool stars = args.size() == 2 && args[0] == "stars";
  const bool star = args.size() == 3 && args[0] == "star";
  const bool free_place = args.size() == 4 && args[0] == "free-place";
  if (!stars && !star && !free_place) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::optional<int> chosen = 0, margin = 0;
  if (star || free_place) chosen = Number(args[2]);
  if (free_place) margin = Number(args[3]);
  if (!chosen || !margin) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const Galaxy galaxy = LoadedGalaxy(ReadWholeFile(std::string(args[1])));
  if ((star || free_place) && (*chosen < 1 || *chosen > galaxy.StarCount)) {
    std::fprintf(stderr, "qvsedit-probe: no star %d among %d\n", *chosen, galaxy.StarCount);
    return 1;
  }
  if (free_place) {
    const std::optional<PixelPoint> place = FreePlace(galaxy, *chosen, *margin);
    if (!place) {
      std::fprintf(stderr, "qvsedit-probe: no free place on the map\n");
      return 1;
    }
    std::printf("%d %d\n", place->x, place->y);
    return 0;
  }
  const std::vector<PixelPoint> pixels = StarPixels(galaxy);
  if (star) {
    std::printf("%d %d\n", pixels[*chosen - 1].x, pixels[*chosen - 1].y);
    return 0;
  }
  for (std::size_t s = 0; s < pixels.size(); ++s)
    std::printf("%zu %d %d\n", s + 1, pixels[s].x, pixels[s].y);
  return 0;
}

}  // namespace
}  // namespace qvs::test

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  try {
    return qvs::test::Run(args);
  } catch (const std::exception& failure) {
    // A file the program cannot read (its own Failure).
    std::fprintf(stderr, "qvsedit-probe: %s\n", failure.what());
    return 1;
  }
}
