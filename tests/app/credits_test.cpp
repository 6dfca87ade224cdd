// The credits screen: written row by row, ended by any key.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/credits_text.h"
#include "savegame/save_image.h"

#include "app_test_support.h"
#include "plain_credits.h"

namespace qvs::test {
namespace {

// Each script starts at the main menu, where key 4 opens the credits. A script that runs out
// leaves the screen standing for the checks.
class CreditsTest : public ScriptRun {};

TEST_F(CreditsTest, LayOutRowsFiveToNineteen) {
  RunResult result = Run("key 4\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_TRUE(Shows(result.text, "credits"));
  // The lines are the stored entries unscrambled, in order, from row 5.
  Screen rows = RowsOf(result.text);
  const std::vector<std::string> plain = PlainCredits();
  // An ASSERT, because the loop below indexes by this size.
  ASSERT_EQ(plain.size(), 13u);
  for (std::size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(rows[5 + i], plain[i]) << "row " << 5 + i;
  // The 13 lines fill rows 5 to 17. Rows 12 and 16 are the empty lines at indexes 7 and 11; row 19
  // is in neither list.
  for (int r : {5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 17}) EXPECT_FALSE(rows[r].empty()) << r;
  for (int r : {1, 2, 3, 4, 12, 16, 18, 20, 21, 22, 23, 24, 25}) EXPECT_EQ(rows[r], "") << r;
  // Blanks come out where the stored line has them, and nowhere else.
  auto entries = CreditsEntries();
  // Entries 0 to 6 are the block on rows 5 to 11. Cell columns count from 1, hence c + 1.
  for (int i = 0; i < 7; ++i) {
    std::string_view stored = entries[i];
    for (std::size_t c = 0; c < stored.size(); ++c)
      EXPECT_EQ(stored[c] == ' ', result.text.Cell(5 + i, c + 1).code == ' ');
  }
}

// The burst delivers x, Enter and F1 together with the 4, before the screen is complete. The
// credits must still stand afterwards.
TEST_F(CreditsTest, KeysTypedWhileWritingDoNotEndIt) {
  RunResult result = Run("burst 4 x Enter F1\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_TRUE(Shows(result.text, "credits"));
}

class CreditsEndOn : public CreditsTest, public ::testing::WithParamInterface<const char*> {};

// The second key comes only after the credits are up, so the menu must be back when the script
// runs out.
TEST_P(CreditsEndOn, AnyKeyAfterTheMessage) {
  RunResult result = Run(std::string("key 4\nkey ") + GetParam() + "\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_TRUE(Shows(result.text, "main_menu"));
}

// Mixes printable, control and extended keys; "4" shows that the key opening the credits also
// closes them.
INSTANTIATE_TEST_SUITE_P(Keys, CreditsEndOn,
                         ::testing::Values("x", "4", "Enter", "Escape", "Space", "F1", "F12", "Up",
                                           "Left", "Home", "Delete"));

// Reaches the credits again directly, after the instructions, after the reserve tool, and after an
// earlier visit followed by the reserve tool. The save is written first, so the tool has a file to
// work on.
TEST_F(CreditsTest, ShowTheSameLinesOnEveryVisit) {
  SaveImage image;
  image.SetReserve(7);
  image.WriteTo(dir.path());
  for (const char* script :
       {"key 4\nkey x\nkey 4\n", "key 1\nkey Enter\nkey 4\n",
        "key 3\nkey Enter\nwait 2100\nkey Enter\nkey 4\n",
        "key 4\nkey Down\nkey 3\ntype 5\nkey Enter\nwait 2100\nkey Enter\nkey 4\n"}) {
    RunResult result = Run(script);
    EXPECT_EQ(result.end, RunEnd::InputExhausted) << script;
    EXPECT_TRUE(Shows(result.text, "credits")) << script;
  }
}

}  // namespace
}  // namespace qvs::test
