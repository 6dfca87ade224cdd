// A fresh folder per test.
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

TEST(TempDir, IsFreshPerUseAndRemovedWithItsContents) {
  std::filesystem::path kept;
  {
    // Both are alive at once, so neither can reuse the other's name.
    TempDir a, b;
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(std::filesystem::is_empty(a.path()));
    std::filesystem::create_directories(a / "sub" / "deeper");
    std::ofstream(a / "sub" / "file") << "x";
    // A copy, as a is gone after the brace.
    kept = a.path();
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
  // Equal addresses show that both calls return the same folder object.
  EXPECT_EQ(&ProcessTempDir(), &ProcessTempDir());
  EXPECT_TRUE(std::filesystem::is_directory(ProcessTempDir()));
}

}  // namespace
}  // namespace qvs::test
