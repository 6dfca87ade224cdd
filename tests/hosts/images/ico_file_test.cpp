/*
 * Checks the bytes of an icon file: the header, one 16-byte directory entry per picture, then the
 * pictures end to end, read back through two little-endian helpers.
 */
#include "hosts/images/ico_file.h"

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

// Low byte first. The casts keep a byte above 0x7F from going negative and spreading its sign into
// the high bits.
unsigned U16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
unsigned U32(const std::string& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

TEST(IcoFile, DirectoryPointsAtEachPictureInTurn) {
  const std::vector<IcoPicture> pictures = {{16, "sixteen"}, {48, "forty-eight!"}, {256, "big"}};
  const std::string ico = IcoFile(pictures);
  ASSERT_EQ(ico.size(), 6 + 3 * 16 + 7 + 12 + 3);
  EXPECT_EQ(U16(ico, 0), 0u);
  EXPECT_EQ(U16(ico, 2), 1u);  // an icon
  EXPECT_EQ(U16(ico, 4), 3u);
  std::size_t offset = 6 + 3 * 16;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::size_t entry = 6 + 16 * i;
    // The side has one byte, which cannot hold 256, so 256 is written as 0.
    const unsigned side = pictures[i].size == 256 ? 0 : static_cast<unsigned>(pictures[i].size);
    EXPECT_EQ(static_cast<unsigned char>(ico[entry]), side) << i;
    EXPECT_EQ(static_cast<unsigned char>(ico[entry + 1]), side) << i;
    EXPECT_EQ(U32(ico, entry + 8), pictures[i].png.size()) << i;
    EXPECT_EQ(U32(ico, entry + 12), offset) << i;
    EXPECT_EQ(ico.substr(offset, pictures[i].png.size()), pictures[i].png) << i;
    // The pictures start at 54, then 54 + 7 = 61, then 61 + 12 = 73.
    offset += pictures[i].png.size();
  }
}

TEST(IcoFile, ASizeOutOfRangeGivesNoFile) {
  // One size past 256 refuses the whole file, the good picture with it.
  EXPECT_TRUE(IcoFile({{16, "a"}, {257, "b"}}).empty());
  EXPECT_TRUE(IcoFile({{0, "a"}}).empty());
}

}  // namespace
}  // namespace qvs::test
