// The credits' stored text: its fields, its scrambling, its lines.
#include "app/credits_text.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/layout.h"
#include "savegame/save_image.h"

#include "plain_credits.h"

namespace qvs::test {
namespace {

TEST(CreditsText, FollowsTheFieldOffsetsAndTheStartMarker) {
  auto data = ConstantData();
  ASSERT_GE(data.size(), 13u);
  for (int field = 1; field <= 12; ++field)
    EXPECT_EQ(std::string(data[field - 1]), std::to_string(layout::FieldOffsets[field]));
  EXPECT_EQ(data[12], "Y");
  EXPECT_EQ(CreditsEntries().data(), data.data() + 13);
  EXPECT_EQ(data.back(), "E");
}

TEST(CreditsText, KeyIsFiveSmallPositiveNumbers) {
  for (int k = 1; k <= 5; ++k) {
    EXPECT_GT(CreditsKey[k], 0);
    EXPECT_LT(CreditsKey[k], 10);
  }
}

TEST(CreditsText, LinesHaveTheirLengthsAndGrouping) {
  const std::vector<std::size_t> lengths = {76, 76, 79, 74, 73, 77, 58, 0, 35, 49, 50, 0, 14};
  std::vector<std::size_t> seen;
  for (const std::string& line : PlainCredits()) seen.push_back(line.size());
  EXPECT_EQ(seen, lengths);
  // Only the marker after the last line is one character long.
  auto entries = CreditsEntries();
  ASSERT_EQ(entries.size(), lengths.size() + 1);
  EXPECT_EQ(entries.back().size(), 1u);
}

TEST(CreditsText, UnscramblesToPrintableLinesEndingInACharacter) {
  for (std::string_view stored : CreditsEntries()) {
    if (stored.size() <= 1) continue;
    std::string plain = Unscramble(stored);
    for (std::size_t i = 0; i < stored.size(); ++i) {
      auto s = static_cast<unsigned char>(stored[i]);
      auto p = static_cast<unsigned char>(plain[i]);
      EXPECT_TRUE(p >= 32 && p <= 126) << plain << " at " << i;
      // A stored blank is always a blank in the text, and only then.
      EXPECT_EQ(s == ' ', p == ' ') << plain << " at " << i;
    }
    EXPECT_NE(plain.back(), ' ') << plain;
  }
}

// The credits tell how saving works, and must tell it as it is: an edit
// stays in memory and reaches the file only through S.
TEST(CreditsText, SayThatNothingIsWrittenBeforeS) {
  std::vector<std::string> lines = PlainCredits();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[10], "Edits stay in memory; nothing is written before S.");
  for (const std::string& line : lines)
    EXPECT_EQ(line.find("straight into the file"), std::string::npos) << line;
}

}  // namespace
}  // namespace qvs::test
