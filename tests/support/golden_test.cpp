/*
 * Checks the golden comparisons against files in a temporary directory, first for pictures and
 * then for text screens. Both fixtures clear QVS_UPDATE_GOLDEN before a test and put the earlier
 * value back afterwards; with the variable left at 1, mismatches would rewrite the reference and
 * pass. The tests then place reference, actual and candidate files by hand, run a comparison, and
 * look at the result, its message and the files left behind.
 */
#include "support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "hosts/images/png_file.h"

#include "support/system.h"
#include "support/temp_dir.h"

namespace qvs::test {
namespace {

namespace fs = std::filesystem;

class GoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* update = std::getenv("QVS_UPDATE_GOLDEN");
    // Copied into a string, because the pointer from getenv may not survive the change to the
    // environment on the next line. An unset variable stays nullopt, which keeps it apart from an
    // empty one.
    if (update != nullptr) saved_update_ = update;
    PutEnvironment("QVS_UPDATE_GOLDEN", std::nullopt);
  }
  void TearDown() override { PutEnvironment("QVS_UPDATE_GOLDEN", saved_update_); }

  static RgbImage Picture(std::uint32_t fill) {
    // 6 by 4 makes the 24 pixels. The sides differ so that a picture with swapped sides has the
    // same pixel count but another size.
    return RgbImage{6, 4, std::vector<std::uint32_t>(24, fill)};
  }

  fs::path Reference() const { return dir_ / "pic.png"; }
  fs::path Actual() const { return dir_ / "pic.actual.png"; }
  fs::path Candidate() const { return dir_ / "pic.candidate.png"; }

  TempDir dir_;
  std::optional<std::string> saved_update_;
};

TEST_F(GoldenTest, MatchingPicturePassesAndLeavesNoActualFile) {
  ASSERT_TRUE(WritePng(Reference(), Picture(0x123456)));
  ASSERT_TRUE(WritePng(Actual(), Picture(0)));  // stale, from an earlier failure
  ASSERT_TRUE(WritePng(Candidate(), Picture(0)));
  // Both files left from before must go on a pass: the actual one through Stale::Remove, the
  // candidate because the reference exists.
  EXPECT_TRUE(MatchesReferencePng(Picture(0x123456), Reference()));
  EXPECT_FALSE(fs::exists(Actual()));
  EXPECT_FALSE(fs::exists(Candidate()));
}

TEST_F(GoldenTest, DifferencesFailWithBothPathsAndTheCount) {
  ASSERT_TRUE(WritePng(Reference(), Picture(0x123456)));
  RgbImage actual = Picture(0x123456);
  // The first and last pixels are among the three, so a loop that missed either end would report a
  // smaller count.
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

  // Three differences are within a limit of 3 but exceed a limit of 2.
  EXPECT_TRUE(MatchesReferencePng(actual, Reference(), 3));
  EXPECT_FALSE(MatchesReferencePng(actual, Reference(), 2));
}

// A new reference is never made in passing: it comes in as a candidate
// to be looked at, and the test fails until it is put in place.
TEST_F(GoldenTest, MissingReferenceOrOtherSizeFails) {
  const ::testing::AssertionResult missing = MatchesReferencePng(Picture(1), Reference());
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find(Candidate().string()), std::string::npos)
      << missing.message();
  const std::optional<RgbImage> candidate = ReadPng(Candidate());
  ASSERT_TRUE(candidate.has_value());
  EXPECT_EQ(candidate->pixels, Picture(1).pixels);
  EXPECT_FALSE(fs::exists(Reference()));
  EXPECT_FALSE(fs::exists(Actual()));
  // The candidate from the first run is still there and must not be taken for a reference.
  EXPECT_FALSE(MatchesReferencePng(Picture(1), Reference())) << "a second run fails as well";
  // The directory "new" does not exist yet; the check has to create it to write the candidate.
  EXPECT_FALSE(MatchesReferencePng(Picture(1), dir_ / "new" / "pic.png"));
  EXPECT_TRUE(fs::exists(dir_ / "new" / "pic.candidate.png"));

  // Same 24 pixels of the same value, with the sides swapped: the size alone differs, and an
  // allowance of 1000 pixels must not excuse it.
  ASSERT_TRUE(WritePng(Reference(), RgbImage{4, 6, std::vector<std::uint32_t>(24, 1)}));
  const ::testing::AssertionResult result = MatchesReferencePng(Picture(1), Reference(), 1000);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("6x4"), std::string::npos) << result.message();
}

TEST_F(GoldenTest, UpdateRequestRewritesTheReference) {
  ASSERT_TRUE(WritePng(Reference(), Picture(0x123456)));
  PutEnvironment("QVS_UPDATE_GOLDEN", "1");
  // On an update a reference that is missing, along with its directory, is created rather than
  // reported.
  EXPECT_TRUE(MatchesReferencePng(Picture(0xABCDEF), dir_ / "new" / "pic.png"));
  EXPECT_TRUE(MatchesReferencePng(Picture(0xABCDEF), Reference()));
  PutEnvironment("QVS_UPDATE_GOLDEN", std::nullopt);
  // With the request cleared these are ordinary comparisons, so they pass only if the files really
  // hold the new picture.
  EXPECT_TRUE(MatchesReferencePng(Picture(0xABCDEF), Reference()));
  EXPECT_TRUE(MatchesReferencePng(Picture(0xABCDEF), dir_ / "new" / "pic.png"));
}

// --- Text screens ------------------------------------------------------------

TEST(ScreenLines, ShowEachCodeAsItsCharacterWithTrailingBlanksTrimmed) {
  TextScreen text;
  // Starting in column 3 leaves two cells untouched, which read back as the leading blanks. Of the
  // blanks written, the one after A stays and the two at the end are trimmed.
  text.SetPosition(1, 3);
  for (std::uint8_t code : {0x41, 0x20, 0xC9, 0xCD, 0x01, 0x00, 0x7A, 0x20, 0x20})
    text.PutChar(code);  // A, blank, box corner and line, face, 0, z
  // The last cell of the screen. Trimming works from the right, so the 79 blanks before the sign
  // stay, while the untouched rows between come out as empty strings and still count.
  text.SetPosition(25, 80);
  text.PutChar('#');
  const ScreenLines lines = LinesOf(text);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "  A \u2554\u2550\u263A\u2400z");
  for (int r = 1; r < 24; ++r) EXPECT_EQ(lines[r], "") << r;
  EXPECT_EQ(lines[24], std::string(79, ' ') + "#");
}

// Does for text what GoldenTest does for pictures, with the same handling of the environment
// variable.
class GoldenTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* update = std::getenv("QVS_UPDATE_GOLDEN");
    if (update != nullptr) saved_update_ = update;
    PutEnvironment("QVS_UPDATE_GOLDEN", std::nullopt);
  }
  void TearDown() override { PutEnvironment("QVS_UPDATE_GOLDEN", saved_update_); }
  void WriteReference(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // comparison reads it.
    std::ofstream(Reference(), std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path Reference() const { return dir_ / "screen.txt"; }
  fs::path Actual() const { return dir_ / "screen.actual.txt"; }
  fs::path Candidate() const { return dir_ / "screen.candidate.txt"; }

  // The empty last row is deliberate material: a reference lacking it can be told apart by its row
  // count alone.
  const ScreenLines screen_ = {"  Title", "", "1) One", ""};
  TempDir dir_;
  std::optional<std::string> saved_update_;
};

TEST_F(GoldenTextTest, EqualRowsPassAndLeaveAnotherTestsActualFile) {
  WriteReference("  Title\n\n1) One\n\n");
  std::ofstream(Actual()) << "another test's screen";
  EXPECT_TRUE(MatchesReferenceText(screen_, Reference()));
  // The opposite of the picture test: a passing text check runs with Stale::Keep.
  EXPECT_EQ(Read(Actual()), "another test's screen");
  EXPECT_FALSE(fs::exists(Candidate()));
}

TEST_F(GoldenTextTest, EveryDifferingRowIsNamedAndTheScreenWrittenBeside) {
  struct Case {
    const char* reference;
    const char* expected_in_message;
  };
  // The third reference reads as three rows, and its missing fourth compares equal to the empty
  // one, so just the count line reports it. The empty reference has no rows, and rows 1 and 3 are
  // listed besides the count.
  const Case cases[] = {
      {"  Title\n\n1) Two\n\n", "row 3"},
      {"  Title \n\n1) One\n\n", "row 1"},  // a trailing blank counts
      {"  Title\n\n1) One\n", "the reference has 3 rows, the screen 4"},
      {"  Title\n\n1) One\n\n\n", "the reference has 5 rows, the screen 4"},
      {"", "the reference has 0 rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    WriteReference(c.reference);
    const ::testing::AssertionResult result = MatchesReferenceText(screen_, Reference());
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.expected_in_message), std::string::npos)
        << result.message();
    // The actual file holds the screen as seen, the same for each case, whatever the reference
    // says.
    EXPECT_EQ(Read(Actual()), "  Title\n\n1) One\n\n");
  }
}

TEST_F(GoldenTextTest, AMissingReferenceIsWrittenAsACandidateAndFails) {
  EXPECT_FALSE(MatchesReferenceText(screen_, Reference()));
  EXPECT_FALSE(fs::exists(Reference()));
  EXPECT_EQ(Read(Candidate()), "  Title\n\n1) One\n\n");
  // The rename is enough, since the candidate is already in the reference's format.
  fs::rename(Candidate(), Reference());  // as a person accepting it would
  EXPECT_TRUE(MatchesReferenceText(screen_, Reference()));
  PutEnvironment("QVS_UPDATE_GOLDEN", "1");
  EXPECT_TRUE(MatchesReferenceText({"new"}, Reference()));
  PutEnvironment("QVS_UPDATE_GOLDEN", std::nullopt);
  // The old four rows are gone: the file is truncated before the new row and its newline are
  // written.
  EXPECT_EQ(Read(Reference()), "new\n");
}

}  // namespace
}  // namespace qvs::test
