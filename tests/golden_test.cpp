/*
 * Tests the picture comparison behind the golden tests with small PNG files in a temporary folder.
 * A failed comparison leaves the actual picture beside the reference, a passing one removes it,
 * and the environment variable QVS_UPDATE_GOLDEN makes the call rewrite the reference instead.
 */
#include "support/golden.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "hosts/common/png_file.h"
#include "support/temp_dir.h"

namespace qvs {
namespace {

namespace fs = std::filesystem;

// Clears QVS_UPDATE_GOLDEN for each test and puts it back afterwards. If it stayed set during an
// update run, the comparisons expected to fail would rewrite their references and pass.
class GoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* update = std::getenv("QVS_UPDATE_GOLDEN");
    // Copied before the variable is removed, as the pointer from getenv may not outlive that. An
    // empty optional means it was not set at all.
    if (update != nullptr) saved_update_ = update;
    ::unsetenv("QVS_UPDATE_GOLDEN");
  }
  void TearDown() override {
    if (saved_update_) ::setenv("QVS_UPDATE_GOLDEN", saved_update_->c_str(), 1);
    else ::unsetenv("QVS_UPDATE_GOLDEN");
  }

  static RgbImage Picture(std::uint32_t fill) {
    return RgbImage{6, 4, std::vector<std::uint32_t>(24, fill)};
  }

  fs::path Reference() const { return dir_ / "pic.png"; }
  // Spelled out by hand, so it must follow the naming that MatchesReferencePng uses.
  fs::path Actual() const { return dir_ / "pic.actual.png"; }

  test::TempDir dir_;
  std::optional<std::string> saved_update_;
};

TEST_F(GoldenTest, MatchingPicturePassesAndLeavesNoActualFile) {
  ASSERT_TRUE(WritePng(Reference(), Picture(0x123456)));
  ASSERT_TRUE(WritePng(Actual(), Picture(0)));  // stale, from an earlier failure
  EXPECT_TRUE(MatchesReferencePng(Picture(0x123456), Reference()));
  EXPECT_FALSE(fs::exists(Actual()));
}

TEST_F(GoldenTest, DifferencesFailWithBothPathsAndTheCount) {
  ASSERT_TRUE(WritePng(Reference(), Picture(0x123456)));
  RgbImage actual = Picture(0x123456);
  actual.pixels[0] = actual.pixels[5] = actual.pixels[23] = 0xFFFFFF;

  const ::testing::AssertionResult result = MatchesReferencePng(actual, Reference());
  EXPECT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find(Reference().string()), std::string::npos) << message;
  EXPECT_NE(message.find(Actual().string()), std::string::npos) << message;
  EXPECT_NE(message.find("3 pixels differ"), std::string::npos) << message;
  const std::optional<RgbImage> written = ReadPng(Actual());
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->pixels, actual.pixels);

  // The third argument is the number of differing pixels still allowed, inclusive: three differ,
  // so 3 passes and 2 fails.
  EXPECT_TRUE(MatchesReferencePng(actual, Reference(), 3));
  EXPECT_FALSE(MatchesReferencePng(actual, Reference(), 2));
}

TEST_F(GoldenTest, MissingReferenceOrOtherSizeFails) {
  EXPECT_FALSE(MatchesReferencePng(Picture(1), Reference()));
  EXPECT_TRUE(fs::exists(Actual()));
  EXPECT_FALSE(fs::exists(Reference()));

  // 4x6 and 6x4 both hold 24 equal pixels, so only the shape differs, and an allowance of 1000
  // must not excuse it.
  ASSERT_TRUE(WritePng(Reference(), RgbImage{4, 6, std::vector<std::uint32_t>(24, 1)}));
  const ::testing::AssertionResult result = MatchesReferencePng(Picture(1), Reference(), 1000);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("6x4"), std::string::npos) << result.message();
}

TEST_F(GoldenTest, UpdateRequestRewritesTheReference) {
  ASSERT_TRUE(WritePng(Reference(), Picture(0x123456)));
  ::setenv("QVS_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(MatchesReferencePng(Picture(0xABCDEF), dir_ / "new" / "pic.png"));
  EXPECT_TRUE(MatchesReferencePng(Picture(0xABCDEF), Reference()));
  ::unsetenv("QVS_UPDATE_GOLDEN");
  // With the variable gone these are real comparisons, which pass only if both files were written,
  // one of them in a folder that did not exist.
  EXPECT_TRUE(MatchesReferencePng(Picture(0xABCDEF), Reference()));
  EXPECT_TRUE(MatchesReferencePng(Picture(0xABCDEF), dir_ / "new" / "pic.png"));
}

}  // namespace
}  // namespace qvs
