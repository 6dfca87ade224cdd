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
// The shortest file that holds every value the program reads.
inline constexpr std::int64_t kMinimumFileSize = kStarCount + 1;
// PlanetSize is written to these record offsets as well, never read there.
inline constexpr std::array<int, 2> kPlanetSizeCopies = {30, 28};

// Word number of each field 1 to 12; word d sits at record offset 2d + 10.
inline constexpr std::array<int, 13> FieldOffsets = {0, 1, 2, 3, 8, 11, 14, 15, 22, 24, 26, 47, 42};

using StarRecordBuffer = std::array<std::uint8_t, kStarBufferSize>;

inline constexpr std::int64_t StarRecordOffset(int star) {
  return static_cast<std::int64_t>(kStarRecordSize) * (star - 1);
}
inline constexpr int WordOffset(int word) { return 2 * word + 10; }
// Record offset of field 1 to 12.
inline constexpr int FieldRecordOffset(int field) { return WordOffset(FieldOffsets[field]); }
inline constexpr std::int64_t EmpireNameOffset(int empire) {
  return kEmpireNames + static_cast<std::int64_t>(kEmpireNameSize) * (empire - 1);
}

std::int16_t RecordWord(const StarRecordBuffer& buffer, int word);
void SetRecordWord(StarRecordBuffer& buffer, int word, std::int16_t value);
// The same little-endian rule for any byte position of a buffer.
std::int16_t ReadInt16(std::span<const std::uint8_t> bytes, std::size_t offset);
void WriteInt16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value);

}  // namespace qvs::layout
