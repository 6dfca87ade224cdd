/*
 * Pins the byte layout of the save file to literal numbers, so a changed constant or offset shows
 * up here. The first test writes and reads each listed field through the record accessors. The
 * second maps the bytes that the name and the stored fields take up in one record, and the third
 * checks where the records, empire names and star count lie in the file.
 */
#include "savegame/layout.h"

#include <gtest/gtest.h>

#include "savegame/galaxy.h"

namespace qvs::test {
namespace {

struct FieldPlace {
  StarField field;
  // In bytes from the start of the record, where the word's low byte lies.
  int record_offset;
};

// Where each field lives in a star record, as the game stores it.
constexpr FieldPlace kFieldPlaces[] = {
    {StarField::StarX, 12},      {StarField::StarY, 14},      {StarField::StarColour, 16},
    {StarField::PlanetSize, 26}, {StarField::PlanetType, 32}, {StarField::Environment, 38},
    {StarField::Minerals, 40},   {StarField::Owner, 54},      {StarField::Population, 58},
    {StarField::Factories, 62},  {StarField::Shields, 104},   {StarField::Bases, 94},
};

TEST(StarRecordLayout, EachFieldIsOneLittleEndianSignedWordAtItsOffset) {
  for (const auto& place : kFieldPlaces) {
    SCOPED_TRACE(FieldNumber(place.field));
    const int word = layout::FieldOffsets[FieldNumber(place.field)];
    EXPECT_EQ(layout::WordOffset(word), place.record_offset);

    for (std::int16_t value :
         {std::int16_t{-1}, std::int16_t{-32768}, std::int16_t{0x1234}, std::int16_t{32767}}) {
      layout::StarRecordBuffer buffer{};
      // None of the values has a byte 0xA5, so a write outside the word's two bytes fails the loop
      // below. At offset 12, 0x1234 must give 0x34 in byte 12 and 0x12 in byte 13.
      buffer.fill(0xA5);
      layout::SetRecordWord(buffer, word, value);
      const auto bits = static_cast<std::uint16_t>(value);
      for (int i = 0; i < layout::kStarBufferSize; ++i) {
        const int at = i - place.record_offset;
        const int expected = at == 0 ? (bits & 0xff) : at == 1 ? (bits >> 8) : 0xA5;
        ASSERT_EQ(buffer[static_cast<std::size_t>(i)], expected)
            << "byte " << i << " value " << value;
      }
      EXPECT_EQ(layout::RecordWord(buffer, word), value);
    }
  }
}

TEST(StarRecordLayout, FieldsStayClearOfTheNameAndOfEachOtherInsideTheHead) {
  // Per byte: 0 is free, -1 the name, anything else the number of the field there.
  std::array<int, layout::kStarBufferSize> owner{};
  for (int i = 0; i < layout::kNameSize; ++i) owner[static_cast<std::size_t>(i)] = -1;
  for (int field = kFirstStoredField; field <= kLastStoredField; ++field) {
    const int offset = layout::FieldRecordOffset(field);
    // Must stop the test on failure, since the loop below indexes owner up to offset + 1.
    ASSERT_LE(offset + 2, layout::kStarBufferSize);
    for (int i = offset; i < offset + 2; ++i) {
      EXPECT_EQ(owner[static_cast<std::size_t>(i)], 0) << "field " << field << " overlaps at " << i;
      owner[static_cast<std::size_t>(i)] = field;
    }
  }
  // Checked once every field is marked, so both bytes of each copy must still be free.
  for (int copy : layout::kPlanetSizeCopies) {
    EXPECT_EQ(owner[static_cast<std::size_t>(copy)], 0);
    EXPECT_EQ(owner[static_cast<std::size_t>(copy + 1)], 0);
  }
}

TEST(SaveFileLayout, StarRecordsAndTheFixedValuesDoNotMeet) {
  EXPECT_EQ(layout::StarRecordOffset(1), 0);
  EXPECT_EQ(layout::StarRecordOffset(2), 184);
  EXPECT_LE(layout::StarRecordOffset(kMaxStars) + layout::kStarRecordSize,
            layout::kPlanetaryReserve);
  EXPECT_EQ(layout::EmpireNameOffset(1), 57786);
  // The end is exclusive: six names fill the 90 bytes from 57786 to 57875.
  EXPECT_EQ(layout::EmpireNameOffset(6) + layout::kEmpireNameSize, 57876);
  EXPECT_LT(layout::EmpireNameOffset(6) + layout::kEmpireNameSize, layout::kStarCount);
  EXPECT_EQ(layout::kMinimumFileSize, 58071);
}

}  // namespace
}  // namespace qvs::test
