#pragma once
// Shared by the tests of the menu, the text screens and the reserve tool:
// runs of the whole program on a script in a fresh directory, and the
// screens they leave, compared with the references in tests/golden/text.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "pc/text_screen.h"
#include "hosts/script/script_host.h"

#include "savegame_fixture.h"
#include "support/golden.h"

namespace qvs::test {

using Screen = std::array<std::string, TextScreen::kRows + 1>;  // [0] unused

inline std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

inline Screen RowsOf(const TextScreen& text) {
  Screen rows;
  for (int r = 1; r <= TextScreen::kRows; ++r) rows[r] = TrimRight(text.RowText(r));
  return rows;
}

inline std::string At(int col, std::string_view text) {
  return std::string(col - 1, ' ') + std::string(text);
}

// The text screen compared with its reference, tests/golden/text/NAME.txt.
inline ::testing::AssertionResult Shows(const TextScreen& text, const std::string& name) {
  return test::MatchesGoldenText(test::LinesOf(text), name);
}

class ScriptRun : public ::testing::Test {
 protected:
  RunResult Run(std::string_view script, bool vga = true) {
    RunOptions options;
    options.dir = dir.path();
    options.vga = vga;
    RunResult result = RunScript(script, options);
    // Standard error stays empty but at a failure end, which it explains
    // in one line (said as the end begins, so also when the run stops
    // while the error lines wait for their key).
    if (result.end == RunEnd::Error || result.end == RunEnd::MissingFile) {
      EXPECT_NE(result.error, "");
    }
    if (result.end == RunEnd::Quit) {
      EXPECT_EQ(result.error, "");
    }
    if (!result.error.empty()) {
      EXPECT_EQ(result.error.rfind("qvsedit-run: ", 0), 0u) << result.error;
      EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
    return result;
  }
  std::filesystem::path SaveFilePath() const { return dir.path() / "SAVE7.GAM"; }

  test::TempDir dir;
};

}  // namespace qvs::test
