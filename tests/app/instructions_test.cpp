#include <string>

#include <gtest/gtest.h>

#include "app_test_support.h"

namespace qvs::test {
namespace {

class InstructionsTest : public ScriptRun {};

// Written below the menu, the lines scroll it up: only its last line is
// left, on row 1, and row 25 is never written.
TEST_F(InstructionsTest, ScrollTheMenuUpToItsLastLine) {
  RunResult result = Run("key 1\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_TRUE(Shows(result.text, "instructions"));
  // The trailing blank of line 19 is written, not just left over.
  const auto golden = test::GoldenText("instructions");
  ASSERT_TRUE(golden.has_value());
  ASSERT_EQ(golden->at(19).size(), 61u);
  EXPECT_EQ(result.text.RowText(20).substr(0, 62), golden->at(19) + " ");
}

TEST_F(InstructionsTest, IgnoreEveryKeyButEnter) {
  RunResult result =
      Run("key a\nkey 1\nkey 5\nkey 1\nkey Escape\nkey Space\nkey Backspace\nkey F1\nkey F10\n"
          "key Up\nkey Down\nkey Left\nkey Right\nkey PageDown\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_TRUE(Shows(result.text, "instructions"));
}

TEST_F(InstructionsTest, EndOnEnterBackToTheMenu) {
  RunResult result = Run("key 1\nkey x\nkey F2\nkey Enter\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_TRUE(Shows(result.text, "main_menu"));
}

TEST_F(InstructionsTest, EndAtOnceOnAnEnterTypedAhead) {
  // The Enter waits in the buffer while the lines are written.
  RunResult result = Run("burst 1 Enter\nkey 5\n");
  EXPECT_EQ(result.end, RunEnd::Quit);
  RunResult standing = Run("burst 1 Enter\n");
  EXPECT_TRUE(Shows(standing.text, "main_menu"));
}

TEST_F(InstructionsTest, ShowTheSameOnASecondVisit) {
  RunResult result = Run("key 1\nkey Enter\nkey 1\n");
  EXPECT_TRUE(Shows(result.text, "instructions"));
}

}  // namespace
}  // namespace qvs::test
