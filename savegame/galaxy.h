#pragma once
// The stars as the editor works on them. Only the file layer knows where
// they come from; nothing here touches a file.
#include <array>
#include <cstdint>
#include <string>

namespace qvs {

inline constexpr int kMaxStars = 108;

// The columns of StarTable. Their numbers are also the panel rows that show
// them, which is why code passes them around as plain ints too.
enum class StarField : int {
  StarChanged = 0,
  StarX = 1,
  StarY = 2,
  StarColour = 3,
  PlanetSize = 4,
  PlanetType = 5,
  Environment = 6,
  Minerals = 7,
  Owner = 8,
  Population = 9,
  Factories = 10,
  Shields = 11,
  Bases = 12,
};
inline constexpr int kFieldCount = 13;
constexpr int FieldNumber(StarField field) { return static_cast<int>(field); }
// The fields the file stores, StarX to Bases; StarChanged lives only here.
inline constexpr int kFirstStoredField = FieldNumber(StarField::StarX);
inline constexpr int kLastStoredField = FieldNumber(StarField::Bases);

// A place in the galaxy's own coordinates, as the file stores them.
struct GalaxyPoint {
  int x = 0, y = 0;
  bool operator==(const GalaxyPoint&) const = default;
};

struct Galaxy {
  // Addressed as (field, star); column 0 is not used, so star numbers are
  // the file's.
  std::array<std::array<std::int16_t, kMaxStars + 1>, kFieldCount> StarTable{};
  // Kept byte for byte, terminator included, so an unchanged name is
  // written back exactly as it was read.
  std::array<std::string, kMaxStars + 1> StarNames{};
  int StarCount = 0;  // never more than the table holds

  std::int16_t& Star(int field, int star) { return StarTable[field][star]; }
  std::int16_t Star(int field, int star) const { return StarTable[field][star]; }
  std::int16_t& Star(StarField field, int star) { return Star(FieldNumber(field), star); }
  std::int16_t Star(StarField field, int star) const { return Star(FieldNumber(field), star); }
  GalaxyPoint Place(int star) const {
    return {Star(StarField::StarX, star), Star(StarField::StarY, star)};
  }
};

}  // namespace qvs
