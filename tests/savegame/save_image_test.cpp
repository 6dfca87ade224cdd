/*
 * Pins the byte layout of a save image by setting values, looking at the raw bytes and reading
 * some of the values back. It also checks that values which do not fit are refused, and that an
 * image survives a trip through a file.
 */
#include "savegame/save_image.h"

#include <string>

#include <gtest/gtest.h>

#include "savegame_fixture.h"

namespace qvs::test {
namespace {

using namespace std::string_literals;

TEST(SaveImage, PutsEveryValueAtItsFileOffset) {
  SaveImage image(layout::kMinimumFileSize, 0xAA);
  image.SetStarCount(3);
  image.SetStarName(2, "Vega\0"s);
  image.SetStarField(2, StarField::Owner, -1);
  image.SetStarField(3, StarField::Shields, 0x1234);
  image.SetEmpireName(6, "Zorg"s);
  image.SetReserve(-2);

  const auto& b = image.bytes();
  EXPECT_EQ(b.size(), 58071u);
  EXPECT_EQ(b[58070], 3);
  // Stars count from 1 and lie 184 bytes apart, so star 2 begins at 184 and star 3 at 368.
  EXPECT_EQ(std::string(b.begin() + 184, b.begin() + 189), "Vega\0"s);
  EXPECT_EQ(b[184 + 5], 0xAA) << "bytes past the given name keep the filler";
  EXPECT_EQ(b[184 + 54], 0xFF);
  EXPECT_EQ(b[184 + 55], 0xFF);
  EXPECT_EQ(b[368 + 104], 0x34);
  EXPECT_EQ(b[368 + 105], 0x12);
  // Empire names lie 15 bytes apart from 57786: the sixth begins 5 * 15 = 75 bytes on.
  EXPECT_EQ(std::string(b.begin() + 57786 + 75, b.begin() + 57786 + 79), "Zorg");
  EXPECT_EQ(b[57786 + 79], 0xAA);
  // -2 takes four bytes, lowest first: FE FF FF FF.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b[29716 + i], i == 0 ? 0xFE : 0xFF);

  EXPECT_EQ(image.StarFieldValue(2, StarField::Owner), -1);
  EXPECT_EQ(image.StarFieldValue(3, StarField::Shields), 0x1234);
  EXPECT_EQ(image.Reserve(), -2);
}

TEST(SaveImage, RefusesValuesOutsideTheImageOrTheirField) {
  // In 100 bytes, star 1's shields at offset 104 already lie outside.
  SaveImage image(100);
  EXPECT_THROW(image.SetStarCount(1), std::out_of_range);
  EXPECT_THROW(image.SetStarField(1, StarField::Shields, 1), std::out_of_range);
  EXPECT_THROW(image.SetStarName(1, "twelve bytes"), std::out_of_range);
  EXPECT_THROW(image.SetStarField(1, StarField::StarChanged, 1), std::out_of_range);
}

TEST(SaveImage, WritesAndReadsBackTheSameBytes) {
  test::TempDir dir;
  const auto image = SaveImage::RandomFiller(7);
  const auto path = image.WriteTo(dir.path());
  EXPECT_EQ(path.filename(), "SAVE7.GAM");
  EXPECT_EQ(SaveImage::FromFile(path).bytes(), image.bytes());
  EXPECT_NE(SaveImage::RandomFiller(8).bytes(), image.bytes());
}

}  // namespace
}  // namespace qvs::test
