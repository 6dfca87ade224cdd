#pragma once
// Where the program's values live in the save file.
#include <array>
#include <cstdint>
#include <span>

namespace qvs::layout {

inline constexpr int kStarRecordSize = 184;
inline constexpr int kStarBufferSize = 112;  // only this head is ever touched
inline constexpr std::int64_t kPlanetaryReserve = 29716;
inline constexpr std::int64_t kEmpireNames = 57786;
inline constexpr int kEmpireNameSize = 15;
inline constexpr int kEmpireCount = 6;
inline constexpr std::int64_t kStarCount = 58070;
inline constexpr int kNameSize = 11;

// Word number of each field 1 to 12; word d sits at record offset 2d + 10.
inline constexpr std::array<int, 13> FieldOffsets = {0, 1, 2, 3, 8, 11, 14, 15, 22, 24, 26, 47, 42};

using StarRecordBuffer = std::array<std::uint8_t, kStarBufferSize>;

inline constexpr std::int64_t StarRecordOffset(int star) {
  return static_cast<std::int64_t>(kStarRecordSize) * (star - 1);
}
inline constexpr int WordOffset(int word) { return 2 * word + 10; }

std::int16_t RecordWord(const StarRecordBuffer& buffer, int word);
void SetRecordWord(StarRecordBuffer& buffer, int word, std::int16_t value);

}  // namespace qvs::layout
