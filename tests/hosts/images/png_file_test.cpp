/*
 * Writes generated pictures to a temporary directory with WritePng and reads them back with
 * ReadPng, comparing sizes, pixels and text notes. Refusals are tried from both sides: pictures
 * and notes that must not become a file, and files that must not become a picture. The fixture,
 * and its directory with it, is made anew for each test, so the tests do not lean on each other's
 * files.
 */
#include "hosts/images/png_file.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qvs::test {
namespace {

namespace fs = std::filesystem;

class PngFileTest : public ::testing::Test {
 protected:
  // Unsigned multiplication wraps, and the mask keeps 24 bits of colour. Neighbours get different
  // values, so swapped rows and columns show: (1, 0) starts from 37, (0, 1) from 101.
  static RgbImage Pattern(int width, int height) {
    RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        image.pixels.push_back(static_cast<std::uint32_t>((x * 37 + y * 101) * 2654435761u) &
                               0xFFFFFF);
    return image;
  }

  void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the test reads it.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  test::TempDir dir_;
};

TEST_F(PngFileTest, WhatIsWrittenReadsBackPixelForPixel) {
  // All three sizes go to the same path, so the 1x1 picture must fully replace the 640x480 one.
  for (auto [w, h] : {std::pair{640, 480}, {1, 1}, {3, 7}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const RgbImage image = Pattern(w, h);
    const fs::path path = dir_ / "image.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, image, &error)) << error;
    const std::optional<RgbImage> back = ReadPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->pixels, image.pixels);
  }
}

TEST_F(PngFileTest, NotesReadBackBesideThePixels) {
  const fs::path path = dir_ / "noted.png";
  const std::vector<PngNote> notes = {{"QVSEDIT text cursor", "14 1 7"}, {"Comment", "two words"}};
  std::string error;
  ASSERT_TRUE(WritePng(path, Pattern(4, 3), &error, notes)) << error;
  std::vector<PngNote> back;
  const std::optional<RgbImage> image = ReadPng(path, &back);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->pixels, Pattern(4, 3).pixels);
  EXPECT_EQ(back, notes);

  ASSERT_TRUE(WritePng(path, Pattern(4, 3)));
  // back still holds the two notes from the read before; ReadPng has to clear it even when it
  // finds none.
  ASSERT_TRUE(ReadPng(path, &back).has_value());
  EXPECT_TRUE(back.empty()) << "a picture without notes reads back none";

  // PNG allows a keyword of 1 to 79 bytes: the empty one and the one of 80 fall just outside.
  EXPECT_FALSE(WritePng(dir_ / "bad.png", Pattern(2, 2), &error, {{"", "text"}}));
  EXPECT_FALSE(WritePng(dir_ / "bad.png", Pattern(2, 2), &error, {{std::string(80, 'k'), "text"}}));
  EXPECT_NE(error.find("keyword"), std::string::npos) << error;
  // A refused note leaves no file behind, not even one with the pixels alone.
  EXPECT_FALSE(fs::exists(dir_ / "bad.png"));
}

TEST_F(PngFileTest, UnwritablePathReportsAnErrorNamingIt) {
  const fs::path path = dir_ / "no such dir" / "image.png";
  std::string error;
  EXPECT_FALSE(WritePng(path, Pattern(4, 4), &error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_FALSE(WritePng(path, Pattern(4, 4)));  // no error text wanted: still no crash
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(PngFileTest, ImageWithoutMatchingPixelsIsRefused) {
  // 4 by 4 calls for 16 pixels, and here are 3.
  RgbImage broken{4, 4, std::vector<std::uint32_t>(3)};
  std::string error;
  EXPECT_FALSE(WritePng(dir_ / "broken.png", broken, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WritePng(dir_ / "empty.png", RgbImage{}, &error));
}

TEST_F(PngFileTest, WhatIsNoPngReadsAsNothing) {
  std::string truncated;
  {
    const fs::path good = dir_ / "good.png";
    ASSERT_TRUE(WritePng(good, Pattern(64, 64)));
    std::ifstream in(good, std::ios::binary);
    truncated.assign(std::istreambuf_iterator<char>(in), {});
    truncated.resize(truncated.size() / 2);
  }
  std::string corrupt = truncated;
  // The changes start at 40, past the 8-byte signature and the 25-byte IHDR chunk, so the header
  // stays whole and the damage lies in what follows.
  for (std::size_t i = 40; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;

  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "this is not a picture\n"},
      {"signature only", "\x89PNG\r\n\x1a\n"},
      {"truncated", truncated},
      {"corrupt", corrupt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir_ / "file.png";
    WriteBytes(path, c.bytes);
    EXPECT_FALSE(ReadPng(path).has_value());
  }
  EXPECT_FALSE(ReadPng(dir_ / "missing.png").has_value());
  EXPECT_FALSE(ReadPng(dir_.path()).has_value());  // a directory
}

}  // namespace
}  // namespace qvs::test
