#pragma once
// The in-memory image of the save file's galaxy: the star table, the star
// names and the save file kept open through an editing session.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "savegame/file_layer.h"

namespace qvs {

inline constexpr int kMaxStars = 108;

// Field numbers of StarTable; field 0 is the changed mark.
enum StarField : int {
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

struct Galaxy {
  // Addressed as (field, star); column 0 is not used.
  std::array<std::array<std::int16_t, kMaxStars + 1>, kFieldCount> StarTable{};
  // Each name as read: its bytes up to and including the first zero byte.
  std::array<std::string, kMaxStars + 1> StarNames{};
  // Stars loaded, never more than the table holds.
  int StarCount = 0;
  std::unique_ptr<SaveFile> file;  // open from loading until saving closes it

  std::int16_t& Star(int field, int star) { return StarTable[field][star]; }
  std::int16_t Star(int field, int star) const { return StarTable[field][star]; }
};

}  // namespace qvs
