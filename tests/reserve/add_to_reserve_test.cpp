/*
 * Plays key scripts into the editor's Planetary Reserve screen and checks what it shows and what
 * it leaves on disk. A test usually writes a save file of random filler into a temporary folder,
 * runs a script that opens the screen with key 3, then compares screen rows, the way the run ended
 * and the file's bytes. The image handed back by WriteSaveFile is the "before" state for those
 * byte checks. Each Run begins again at the main menu, so a test that looks at two stages repeats
 * the opening keys.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/layout.h"
#include "savegame/save_image.h"

#include "app_test_support.h"
#include "support/system.h"

namespace qvs::test {
namespace {

constexpr std::size_t kReserveAt = static_cast<std::size_t>(layout::kPlanetaryReserve);

// A sign place, a blank for zero and up, then the digits.
std::string Shown(std::int64_t amount) {
  // Shown(250) is " 250" and Shown(-250) is "-250". The 64-bit parameter matters: -2147483648 is a
  // tested total, and its negation does not fit in 32 bits.
  std::string shown(1, amount < 0 ? '-' : ' ');
  return shown += std::to_string(amount < 0 ? -amount : amount);
}

class ReserveTest : public ScriptRun {
 protected:
  // Random filler around the reserve shows any stray write.
  SaveImage WriteSaveFile(std::int32_t reserve, std::size_t size = layout::kMinimumFileSize) {
    SaveImage image = SaveImage::RandomFiller(7, size);
    // The reserve takes four bytes. A file too short for all of them keeps plain filler, and
    // `reserve` is then ignored.
    if (size >= kReserveAt + 4) image.SetReserve(reserve);
    image.WriteTo(dir.path());
    return image;
  }
  std::vector<std::uint8_t> FileBytes() const {
    return SaveImage::FromFile(SaveFilePath()).bytes();
  }

  // Every byte as before except the reserve, which holds `total`.
  void ExpectOnlyTheReserveIs(const SaveImage& before, std::int32_t total) {
    SaveImage after = SaveImage::FromFile(SaveFilePath());
    EXPECT_EQ(after.Reserve(), total);
    // Patching a copy of the old image and comparing whole vectors also catches a file that grew
    // or shrank.
    SaveImage expected = before;
    expected.SetReserve(total);
    EXPECT_TRUE(after.bytes() == expected.bytes()) << "bytes outside the reserve changed";
  }
};

// `entry` is typed as it stands, and an empty one means Enter is pressed with nothing typed.
struct AddCase {
  const char* name;
  std::int32_t start;
  const char* entry;
  std::int32_t total;
};

class ReserveAdds : public ReserveTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(ReserveAdds, TheEntryAndWritesTheTotal) {
  const AddCase& c = GetParam();
  SaveImage before = WriteSaveFile(c.start);
  std::string script = "key 3\n";
  // An empty entry leaves out the type step altogether, so the script is just key 3 and Enter.
  if (*c.entry) script += std::string("type ") + c.entry + "\n";
  script += "key Enter\n";
  RunResult result = Run(script);  // stops at the last prompt, which is never answered

  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  Screen rows = RowsOf(result.text);
  EXPECT_EQ(rows[5], At(20, "Current cash in Planetary Reserve:" + Shown(c.start)));
  // With an empty entry the expected row would end in the blank after the colon, so it is trimmed.
  EXPECT_EQ(rows[10],
            TrimRight(At(20, std::string("Amount to add (less than a million): ") + c.entry)));
  EXPECT_EQ(rows[15], At(20, "Total Reserves now are: " + Shown(c.total) + " BC."));
  EXPECT_EQ(rows[20], At(20, "Please type ENTER key."));
  // The new total must be on disk already, though the last prompt is still waiting for its Enter.
  ExpectOnlyTheReserveIs(before, c.total);
}

// Seven characters are the most that count, a blank included: "9999999" gives 250 + 9999999 =
// 10000249, while " 1234567" has eight and adds nothing. The sum is rounded, not the entry, and
// halves go to the even number: 250.5 stays 250, 251.5 becomes 252 and -250.5 becomes -250.
// Rounding 0.5 first would leave 251 as it was. The last two cases land exactly on the 32-bit
// limits.
INSTANTIATE_TEST_SUITE_P(
    Entries, ReserveAdds,
    ::testing::Values(
        AddCase{"EnterAloneAddsNothing", 250, "", 250},
        AddCase{"EightDigitsAddNothing", 250, "12345678", 250},
        AddCase{"EightCharactersWithABlankAddNothing", 250, " 1234567", 250},
        AddCase{"SevenNinesInFull", 250, "9999999", 10000249},
        AddCase{"NegativeAmount", 250, "-500", -250},
        AddCase{"NegativeTotalStaysNegative", -1000, "-999999", -1000999},
        AddCase{"LeadingNumberOnly", 250, "12abc", 262}, AddCase{"NoNumber", 250, "abc", 250},
        AddCase{"Exponent", 250, "1E6", 1000250}, AddCase{"Hexadecimal", 250, "&H10", 266},
        AddCase{"HalfOnEvenStays", 250, "0.5", 250}, AddCase{"HalfOnOddGoesUp", 251, "0.5", 252},
        AddCase{"HalfOnNegativeOdd", -251, "0.5", -250}, AddCase{"OneAndAHalf", 250, "1.5", 252},
        AddCase{"UpToTheLargestReserve", 2147483000, "647", 2147483647},
        AddCase{"DownToTheSmallestReserve", -2147483000, "-648", -2147483648}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReserveTest, TheWholeScreenReadsAsItsReference) {
  SaveImage before = WriteSaveFile(250);
  RunResult result = Run("key 3\ntype 10\nkey Enter\n");
  EXPECT_TRUE(Shows(result.text, "reserve"));  // 250, 10 typed, 260 in all
  ExpectOnlyTheReserveIs(before, 260);
}

// Only `start` and `entry` are used here; `total` is a filler 0 in these cases.
class ReserveRefuses : public ReserveTest, public ::testing::WithParamInterface<AddCase> {};

// A total outside 32 bits is refused as an amount the tool cannot add: the
// reserve stays, the total line shows it, and Enter goes back to the menu.
TEST_P(ReserveRefuses, ATotalOutsideThirtyTwoBitsAndKeepsTheFile) {
  const AddCase& c = GetParam();
  SaveImage before = WriteSaveFile(c.start);
  RunResult waiting = Run(std::string("key 3\ntype ") + c.entry + "\nkey Enter\n");
  EXPECT_EQ(waiting.end, RunEnd::InputExhausted);
  Screen rows = RowsOf(waiting.text);
  EXPECT_EQ(rows[15], At(20, "Total Reserves now are: " + Shown(c.start) + " BC."));
  EXPECT_EQ(rows[20], At(20, "Please type ENTER key."));
  EXPECT_TRUE(FileBytes() == before.bytes());

  // The first run left the file alone, so this one starts from the same bytes. The wait puts the
  // second Enter after the two-second pause, and key 5 can end in Quit only if that Enter led back
  // to the menu.
  RunResult ended =
      Run(std::string("key 3\ntype ") + c.entry + "\nkey Enter\nwait 2500\nkey Enter\nkey 5\n");
  EXPECT_EQ(ended.end, RunEnd::Quit);
  EXPECT_EQ(ended.error, "");
  EXPECT_TRUE(FileBytes() == before.bytes());
  // Nothing was written, so nothing was backed up either.
  EXPECT_FALSE(std::filesystem::exists(dir / "SAVE7.BAK"));
}

// These entries are all within seven characters, so it is the size of the total that refuses them.
// 2147483000 + 648 and -2147483000 - 649 are each one step beyond the sums that ReserveAdds
// accepts.
INSTANTIATE_TEST_SUITE_P(Entries, ReserveRefuses,
                         ::testing::Values(AddCase{"TenBillion", 250, "1E10", 0},
                                           AddCase{"MinusTenBillion", 250, "-1E10", 0},
                                           AddCase{"Infinity", 250, "1E999", 0},
                                           AddCase{"PastDoubles", 250, "1E400", 0},
                                           AddCase{"TwoAndAHalfBillion", 0, "2.5E9", 0},
                                           AddCase{"OnePastTheLargestReserve", 2147483647, "1", 0},
                                           AddCase{"JustPastTheTop", 2147483000, "648", 0},
                                           AddCase{"JustPastTheBottom", -2147483000, "-649", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReserveTest, FileEndingBeforeTheReserveFailsUnwritten) {
  // Three of the reserve's four bytes, none of them, and a one-byte file, which also tries the
  // singular "byte" in the message.
  for (std::size_t size : {kReserveAt + 3, kReserveAt, std::size_t{1}}) {
    SaveImage before = WriteSaveFile(0, size);
    RunResult waiting = Run("key 3\n");
    EXPECT_TRUE(Shows(waiting.text, "error_exit")) << size;
    // The error screen waits for a key; the run ends with Error once one is pressed.
    RunResult ended = Run("key 3\nkey x\n");
    EXPECT_EQ(ended.end, RunEnd::Error) << size;
    EXPECT_TRUE(FileBytes() == before.bytes()) << size;
    EXPECT_EQ(ended.error, "qvsedit-run: " + SaveFilePath().string() + ": " + std::to_string(size) +
                               (size == 1 ? " byte" : " bytes") + ", too short for a saved game");
  }
}

TEST_F(ReserveTest, FileJustLongEnoughForTheReserveWorks) {
  // The shortest file that holds all four bytes of the reserve: 40 + 2 = 42 must fit without the
  // file growing.
  SaveImage before = WriteSaveFile(40, kReserveAt + 4);
  RunResult result = Run("key 3\ntype 2\nkey Enter\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  ExpectOnlyTheReserveIs(before, 42);
}

TEST_F(ReserveTest, MissingFileShowsItsLineAndLeavesNoFile) {
  RunResult result = Run("key 3\n");
  EXPECT_EQ(result.end, RunEnd::MissingFile);
  EXPECT_TRUE(Shows(result.text, "missing_file"));
  EXPECT_EQ(result.error,
            "qvsedit-run: " + SaveFilePath().string() + ": " + test::MissingFileReason());
  EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));

  // An empty file of the user's counts as missing too, and stays.
  SaveImage(0).WriteTo(dir.path());
  RunResult again = Run("key 3\n");
  EXPECT_EQ(again.end, RunEnd::MissingFile);
  EXPECT_TRUE(Shows(again.text, "missing_file"));
  EXPECT_EQ(again.error, "qvsedit-run: " + SaveFilePath().string() + ": the file is empty");
  // Fatal on failure, because file_size throws when the file is gone.
  ASSERT_TRUE(std::filesystem::exists(SaveFilePath()));
  EXPECT_EQ(std::filesystem::file_size(SaveFilePath()), 0u);
}

TEST_F(ReserveTest, KeysTypedDuringThePauseGoToTheLastPrompt) {
  WriteSaveFile(100);
  // Both steps fall due while the two-second pause runs.
  RunResult typed = Run("key 3\nkey Enter\nwait 500\ntype ok\n");
  // The text appears behind the prompt although it was typed before the pause was over.
  EXPECT_EQ(RowsOf(typed.text)[20], At(20, "Please type ENTER key.ok"));

  // Enter pressed during the pause is kept as well: it answers the prompt, and the menu comes
  // back.
  RunResult entered = Run("key 3\nkey Enter\nwait 500\nkey Enter\n");
  EXPECT_EQ(entered.end, RunEnd::InputExhausted);
  EXPECT_TRUE(Shows(entered.text, "main_menu"));
}

TEST_F(ReserveTest, WhatIsTypedAtTheLastPromptIsIgnored) {
  SaveImage before = WriteSaveFile(100);
  // The wait of 2100 outlasts the pause, so 999 is typed at the waiting prompt itself. Enter then
  // returns to the menu, where the final key 3 opens the reserve screen again.
  RunResult result = Run("key 3\ntype 5\nkey Enter\nwait 2100\ntype 999\nkey Enter\nkey 3\n");
  // The second visit shows the stored total, untouched by the 999.
  EXPECT_EQ(RowsOf(result.text)[5], At(20, "Current cash in Planetary Reserve: 105"));
  ExpectOnlyTheReserveIs(before, 105);
}

}  // namespace
}  // namespace qvs::test
