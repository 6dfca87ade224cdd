// A whole scripted run (RunScript): its report, its exit status, its
// pictures.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/sample_galaxy.h"
#include "screen/procedures.h"
#include "screen/services.h"
#include "pc/host_stop.h"
#include "hosts/images/cursor_note.h"
#include "hosts/images/png_file.h"
#include "hosts/images/screen_image.h"
#include "hosts/script/script_host.h"
#include "base/ends.h"

#include "savegame_fixture.h"
#include "scripted_pc.h"
#include "support/golden.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"

namespace qvs::test {
namespace {

// The report cuts trailing blanks, so an empty row is just its line break.
std::string BlankRows(int n) { return std::string(n, '\n'); }

// How the report ends for a screen standing as its reference in
// tests/golden/text.
std::string ReportedScreen(const std::string& golden) {
  // A missing reference becomes one odd line, so the comparison fails with a readable text instead
  // of an empty optional being opened.
  std::string screen = "screen:\n";
  for (const std::string& line :
       test::GoldenText(golden).value_or(test::ScreenLines{"(no reference)"}))
    screen += line + "\n";
  return screen;
}

TEST(FormatReport, TextScreenWithHiddenPointer) {
  Scripted s("");
  SetTextPosition(s.pc, 3, 5);
  // 14 characters from column 5 leave the cursor at column 19. In the report code 1 becomes a
  // question mark and code 0 a blank, so the three blanks and the zero print as four.
  WriteText(s.pc, std::string("Hi\x01 there   ") + '\0' + "x");
  s.pc.tones_played = 2;
  // 2 blank rows, the written one and 22 more make the 25 rows of text mode.
  std::string expected =
      "end: quit\nmode: text\npointer: hidden\ncursor: 3 19\ntones: 2\nscreen:\n" + BlankRows(2) +
      "    Hi? there    x\n" + BlankRows(22);
  EXPECT_EQ(FormatReport(RunEnd::Quit, s.pc), expected);
}

TEST(FormatReport, GraphicsScreenWithShownPointer) {
  Scripted s("");
  SetGraphicsScreen(s.pc);
  s.pc.mouse.Show();
  s.pc.mouse.SetPosition(12, 470);
  // Graphics mode has no cursor line, and 30 rows instead of 25: 480 pixels at 16 to a row.
  std::string report = FormatReport(RunEnd::InputExhausted, s.pc);
  EXPECT_EQ(report,
            "end: input-exhausted\nmode: graphics\npointer: shown 12 470\ntones: 0\nscreen:\n" +
                BlankRows(30));
  // rfind from position 0 can match nowhere but at the start, so this is a prefix test.
  EXPECT_EQ(FormatReport(RunEnd::Error, s.pc).rfind("end: error\nmode: graphics\n", 0), 0u);
  EXPECT_EQ(FormatReport(RunEnd::MissingFile, s.pc).rfind("end: missing-file\nmode: graphics\n", 0),
            0u);
}

class RunScriptTest : public ::testing::Test {
 protected:
  // Runs in the fixture's own directory, which holds no save file here; vga = false gives the
  // program an adapter without the graphics screen.
  RunResult Run(std::string_view script, bool vga = true) {
    RunOptions options;
    options.dir = dir_.path();
    options.vga = vga;
    return RunScript(script, options);
  }
  test::TempDir dir_;
};

TEST_F(RunScriptTest, ScriptItCannotReadExitsTwoBeforeRunning) {
  RunResult r = Run("# fine\nkey 5\nclick 10 500\n");
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.error, "line 3: coordinates outside 0-639/0-479: 10 500");
  EXPECT_TRUE(r.report.empty());
  EXPECT_EQ(r.polls, 0);
}

TEST_F(RunScriptTest, MissingDirectoryExitsOne) {
  RunOptions options;
  options.dir = dir_ / "not-there";
  RunResult r = RunScript("key 5\n", options);
  // A directory that is not there gives status 1, apart from the 2 for an unreadable script; both
  // leave the report empty.
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.error.find("not-there"), std::string::npos);
  EXPECT_TRUE(r.report.empty());
}

TEST_F(RunScriptTest, EmptyScriptLeavesTheMenuWaiting) {
  RunResult r = Run("");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.end, RunEnd::InputExhausted);
  // With no steps the run still waits 1000 virtual milliseconds before it stops for want of input.
  EXPECT_EQ(r.elapsed_ms, 1000);
  EXPECT_EQ(r.mode, ScreenMode::Text);
  EXPECT_EQ(
      r.report.rfind(
          "end: input-exhausted\nmode: text\npointer: hidden\ncursor: 14 1\ntones: 0\nscreen:\n",
          0),
      0u);
  EXPECT_TRUE(r.report.ends_with(ReportedScreen("main_menu"))) << r.report;
  EXPECT_TRUE(test::MatchesGoldenText(test::LinesOf(r.text), "main_menu"));
}

TEST_F(RunScriptTest, KeyFiveQuits) {
  // The keys fall due at 50, 100 and 150 ms. The menu passes over 7 and quits at the first 5, so
  // the run lasts 100 ms and the last key is left unused.
  RunResult r = Run("key 7\nkey 5\nkey 5\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.end, RunEnd::Quit);
  EXPECT_EQ(r.elapsed_ms, 100);
  EXPECT_EQ(r.report, "end: quit\nmode: text\npointer: hidden\ncursor: 1 1\ntones: 0\nscreen:\n" +
                          BlankRows(25));
}

TEST_F(RunScriptTest, AdapterWithoutVgaEndsInErrorExit) {
  // A key typed ahead of the message does not end the run; one after it does.
  RunResult waiting = Run("burst 2 x\n", false);
  // burst delivers 2 and x together at 50 ms, so x is already in the buffer when the message
  // appears.
  EXPECT_EQ(waiting.end, RunEnd::InputExhausted);
  EXPECT_TRUE(waiting.report.ends_with(ReportedScreen("error_exit"))) << waiting.report;

  // Here x comes at 100 ms, after the 2 at 50, with the message already on the screen.
  RunResult ended = Run("key 2\nkey x\n", false);
  EXPECT_EQ(ended.exit_status, 0);
  EXPECT_EQ(ended.end, RunEnd::Error);
  EXPECT_EQ(ended.elapsed_ms, 100);
  EXPECT_EQ(ended.report.rfind("end: error\nmode: text\n", 0), 0u);
  EXPECT_TRUE(ended.report.ends_with(ReportedScreen("error_exit"))) << ended.report;
}

TEST_F(RunScriptTest, NoSaveFileEndsAsMissingFile) {
  // 2 needs a save file and the directory has none. The program still comes to an end of its own,
  // so the exit status is 0.
  RunResult r = Run("key 2\n");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.end, RunEnd::MissingFile);
  EXPECT_TRUE(r.report.ends_with(ReportedScreen("missing_file"))) << r.report;
}

TEST_F(RunScriptTest, FinalPngAndItsFailure) {
  RunOptions options;
  options.dir = dir_.path();
  options.png = dir_ / "final.png";
  RunResult r = RunScript("", options);
  EXPECT_EQ(r.exit_status, 0) << r.error;
  auto image = ReadPng(*options.png);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, kTextScreenWidth);
  EXPECT_EQ(image->height, kTextScreenHeight);

  // The run comes first and the picture after it, so a failed write turns the status to 1 but
  // keeps the end and the report.
  options.png = dir_ / "no-such-dir" / "final.png";
  r = RunScript("key 5\n", options);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.end, RunEnd::Quit);
  EXPECT_FALSE(r.report.empty());  // the run happened and is reported
  EXPECT_NE(r.error.find("final.png"), std::string::npos);
}

TEST_F(RunScriptTest, SnapFailureExitsOneAfterTheRun) {
  // The snap falls due at 50 ms and fails, but the 5 at 100 ms still quits the program; the
  // failure is told afterwards with its script line.
  RunResult r = Run("snap " + (dir_ / "none" / "s.png").string() + "\nkey 5\n");
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.end, RunEnd::Quit);
  EXPECT_NE(r.error.find("line 1: "), std::string::npos) << r.error;
}

TEST_F(RunScriptTest, RunsAreDeterministic) {
  const char* script = "key 1\nwait 300\nkey Enter\nkey 4\nkey x\nkey 3\ntype 10\nkey Enter\n";
  // Time is counted by the script's clock and not the computer's, so elapsed time and polls must
  // match exactly, not nearly.
  RunResult a = Run(script), b = Run(script);
  EXPECT_EQ(a.report, b.report);
  EXPECT_EQ(a.elapsed_ms, b.elapsed_ms);
  EXPECT_EQ(a.polls, b.polls);
}

class CursorReportTest : public ::testing::Test {
 protected:
  // Without this file key 2 would end the run as MissingFile instead of opening the map.
  void WriteSampleGalaxy() {
    test::WriteWholeFile((dir / "SAVE7.GAM").string(), MakeSampleSaveFile());
  }
  RunResult Run(const std::string& script, std::optional<std::filesystem::path> png = {}) {
    RunOptions options;
    options.dir = dir.path();
    options.png = png;
    return RunScript(script, options);
  }
  test::TempDir dir;
};

// The line of the report, or "" when there is none.
std::string CursorLine(const std::string& report) {
  // The leading line break ties the match to the start of a line and is left out of the result.
  // With the match at 1 and the next break at 13, the length is 13 - 1 - 1 = 11, which is that of
  // "cursor: 1 1".
  auto at = report.find("\ncursor: ");
  if (at == std::string::npos) return "";
  return report.substr(at + 1, report.find('\n', at + 1) - at - 1);
}

TEST_F(CursorReportTest, TheReportNamesTheCursorInTextModeOnly) {
  WriteSampleGalaxy();
  struct Case {
    const char* script;
    const char* line;
  };
  const Case cases[] = {
      {"", "cursor: 14 1"},                   // the menu: below its last line
      {"key 3\n", "cursor: 10 57"},           // the reserve tool's prompt, after its text
      {"key 3\ntype 12\n", "cursor: 10 59"},  // and after the digits typed
      {"key 2\n", ""},                        // the map: graphics mode, no cursor
      {"key 5\n", "cursor: 1 1"},             // after the end, on the cleared screen
  };
  for (const Case& c : cases) {
    RunResult result = Run(c.script);
    EXPECT_EQ(CursorLine(result.report), c.line) << c.script;
  }
  RunResult typed = Run("key 3\ntype 12\n");
  // Index 19 is column 20; 39 characters fill columns 20 to 58, which puts the cursor at 59 as in
  // the table.
  EXPECT_EQ(typed.text.RowText(10).substr(19, 39), "Amount to add (less than a million): 12");
}

TEST_F(CursorReportTest, PicturesLeaveTheCursorOutAndCarryItAsANote) {
  WriteSampleGalaxy();
  const auto menu_png = dir.path() / "menu.png";
  const auto map_png = dir.path() / "map.png";
  // The snap is taken at 50 ms and menu_png is written when the run is over, so the same screen
  // goes through both ways of making a picture.
  RunResult menu = Run("snap " + map_png.string() + "\n", menu_png);  // the menu both times
  std::vector<PngNote> notes;
  auto picture = ReadPng(menu_png, &notes);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(CursorFromNotes(notes), (TextCursor{14, 1, 7}));
  // The cell under the cursor is plain black paper in the picture.
  for (int y = 13 * 16; y < 14 * 16; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(picture->At(x, y), 0u) << x << "," << y;
  std::vector<PngNote> snap_notes;
  ASSERT_TRUE(ReadPng(map_png, &snap_notes).has_value());
  EXPECT_EQ(snap_notes, notes) << "a snap notes the cursor as --png does";

  // The map opens at 50 ms and the snap follows at 100, over the file of the earlier run, whose
  // note must be gone.
  Run("key 2\nsnap " + map_png.string() + "\n");
  std::vector<PngNote> graphics_notes;
  ASSERT_TRUE(ReadPng(map_png, &graphics_notes).has_value());
  EXPECT_TRUE(graphics_notes.empty());
  EXPECT_FALSE(CursorFromNotes(graphics_notes).has_value());
}

}  // namespace
}  // namespace qvs::test
