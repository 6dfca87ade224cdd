/*
 * Reads and writes signed 16-bit values, low byte first, at a byte offset or at a star record's
 * word number.
 */
#include "savegame/layout.h"

namespace qvs::layout {

std::int16_t ReadInt16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  const auto low = static_cast<unsigned>(bytes[offset]);
  const auto high = static_cast<unsigned>(bytes[offset + 1]);
  // The bits are joined unsigned and then reinterpreted, so the bytes FE FF give 0xFFFE, which is
  // -2.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

void WriteInt16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(bits & 0xff);
  bytes[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t RecordWord(const StarRecordBuffer& buffer, int word) {
  // Word 47 sits at bytes 104 and 105; 50 is the last word that fits the buffer.
  return ReadInt16(buffer, static_cast<std::size_t>(WordOffset(word)));
}

void SetRecordWord(StarRecordBuffer& buffer, int word, std::int16_t value) {
  WriteInt16(buffer, static_cast<std::size_t>(WordOffset(word)), value);
}

}  // namespace qvs::layout
