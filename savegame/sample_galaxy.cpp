/*
 * Builds a complete save image in memory from one random sequence and returns its bytes. Star
 * count, empire names and reserve go in first; then each star gets a position, a name, an owner
 * and its planet's fields, in that order. They share one Dice, so adding, dropping or moving a
 * single draw changes what comes after it in the file.
 */
#include "savegame/sample_galaxy.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "savegame/save_image.h"

namespace qvs {

namespace {

// A fixed, portable sequence (xorshift32), so every build makes the same file.
class Dice {
 public:
  // Gives 0 to n - 1, so n must be positive.
  int Below(int n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<int>(state_ % static_cast<std::uint32_t>(n));
  }
  int Between(int low, int high) { return low + Below(high - low + 1); }

 private:
  // Must not start at 0: the shifts and xors would keep it at 0 and each draw would give the same
  // result.
  std::uint32_t state_ = 0x51A7C0DEu;
};

constexpr std::array<std::string_view, 6> kEmpireNames = {
    "Varnithi", "Qellan Union", "Ostrakai Reach", "Drenmoor", "Kyth Collective", "Pelorian"};

constexpr std::array<std::string_view, 24> kSyllables = {
    "ka", "lor", "vex", "tha", "mir", "sel", "dor", "quo", "ran", "zel", "ith", "bre",
    "ul", "nos", "pha", "gri", "tes", "wyn", "cor", "ama", "fen", "ox",  "rhi", "sut"};

// Names that fill all 11 bytes of the field, with no terminator.
constexpr std::array<std::string_view, 2> kFullLengthNames = {"Ostrandavel", "Miravelthos"};

// Redraws until the name is new and has at most 10 letters, which leaves room for a terminator in
// the 11-byte field. Syllables 0 and 1 give "Kalor". Rejected tries use up draws too.
std::string InventName(Dice& dice, std::set<std::string>& taken) {
  for (;;) {
    std::string name;
    const int parts = dice.Between(2, 3);
    for (int i = 0; i < parts; ++i) name += kSyllables[static_cast<std::size_t>(dice.Below(24))];
    if (name.size() > 10) continue;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    if (taken.insert(name).second) return name;
  }
}

struct Position {
  int x, y;
};

// Distance is the sum of both axis offsets: 8 and 7 make 15 and pass, 7 and 7 make 14 and fail.
// With nothing placed yet the answer is true, so the first star is accepted at once.
bool FarEnough(const std::vector<Position>& placed, Position p) {
  return std::all_of(placed.begin(), placed.end(), [&](const Position& q) {
    return std::abs(p.x - q.x) + std::abs(p.y - q.y) >= 15;
  });
}

void AddStar(SaveImage& image, int star, Dice& dice, int owner) {
  image.SetStarField(star, StarField::StarColour, static_cast<std::int16_t>(dice.Below(6)));
  // An owned star gets its planet without a draw, since || stops early; an unowned one goes
  // without when the draw is 0.
  const bool has_planet = owner >= 0 || dice.Below(6) != 0;
  const int type = has_planet ? dice.Between(1, 13) : 0;
  const int size = has_planet ? dice.Between(1, 20) * 5 : 0;
  image.SetStarField(star, StarField::PlanetType, static_cast<std::int16_t>(type));
  image.SetStarField(star, StarField::PlanetSize, static_cast<std::int16_t>(size));
  image.SetStarField(star, StarField::Environment,
                     static_cast<std::int16_t>(has_planet ? dice.Below(4) : 0));
  image.SetStarField(star, StarField::Minerals, static_cast<std::int16_t>(dice.Below(7)));
  image.SetStarField(star, StarField::Owner, static_cast<std::int16_t>(owner));
  if (owner < 0) return;  // unowned: no people, no installations
  image.SetStarField(star, StarField::Population,
                     static_cast<std::int16_t>(dice.Between(1, std::max(size, 1))));
  image.SetStarField(star, StarField::Factories, static_cast<std::int16_t>(dice.Between(0, 120)));
  image.SetStarField(star, StarField::Shields, static_cast<std::int16_t>(dice.Between(0, 20) * 5));
  image.SetStarField(star, StarField::Bases, static_cast<std::int16_t>(dice.Between(0, 6)));
}

}  // namespace

std::vector<std::uint8_t> MakeSampleSaveFile() {
  SaveImage image;
  Dice dice;
  image.SetStarCount(kSampleStarCount);
  for (int e = 1; e <= 6; ++e)
    image.SetEmpireName(e, kEmpireNames[static_cast<std::size_t>(e - 1)]);
  image.SetReserve(4250);

  std::vector<Position> placed;
  std::set<std::string> names;
  for (int s = 1; s <= kSampleStarCount; ++s) {
    Position p{};
    do {
      // Braces evaluate x before y. As arguments of a function call the two draws would have no
      // fixed order, and the bytes could differ between builds.
      p = Position{dice.Between(20, 620), dice.Between(15, 470)};
    } while (!FarEnough(placed, p));
    placed.push_back(p);
    image.SetStarField(s, StarField::StarX, static_cast<std::int16_t>(p.x));
    image.SetStarField(s, StarField::StarY, static_cast<std::int16_t>(p.y));

    // Stars 7 and 30 match, and s / 23 turns them into indexes 0 and 1. A galaxy of 53 or more
    // stars would ask for index 2, past the end of the array.
    if (s % 23 == 7) {
      image.SetStarName(s, kFullLengthNames[static_cast<std::size_t>(s / 23)]);
    } else {
      const std::string name = InventName(dice, names);
      // The extra 1 takes in the '\0' behind c_str(), as SetStarName adds no terminator itself.
      image.SetStarName(s, std::string_view(name.c_str(), name.size() + 1));
    }
    // Each empire holds its home star plus a few more; most stars are free.
    const int owner = s <= 6 ? s - 1 : (dice.Below(5) == 0 ? dice.Below(6) : -1);
    AddStar(image, s, dice, owner);
  }
  // bytes() returns a reference, so without the move the whole image would be copied.
  return std::move(image.bytes());
}

}  // namespace qvs
