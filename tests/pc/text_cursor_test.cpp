// The VGA text cursor: where it stands in each text-mode situation, the
// blink's timing, and how the scripted host reports it and notes it in
// its pictures while leaving their pixels alone.
#include "pc/text_cursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hosts/common/cursor_note.h"
#include "hosts/common/png_file.h"
#include "hosts/common/screen_image.h"
#include "hosts/script/script_host.h"
#include "savegame/sample_galaxy.h"
#include "screen/procedures.h"
#include "screen/services.h"
#include "support/input_queue_host.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"

namespace qvs::test {
namespace {

TEST(HardwareCursor, StandsWhereTheNextCharacterGoesOnTheTextScreen) {
  struct Case {
    const char* name;
    std::function<void(Pc&)> act;
    int row, col;
  };
  const Case cases[] = {
      {"a fresh text screen", [](Pc& pc) { SetTextScreen(pc); }, 1, 1},
      {"after text",
       [](Pc& pc) {
         SetTextPosition(pc, 3, 5);
         WriteText(pc, "abc");
       },
       3, 8},
      {"after a line ends",
       [](Pc& pc) {
         WriteText(pc, "abc");
         EndLine(pc);
       },
       2, 1},
      {"a full row wraps",
       [](Pc& pc) {
         SetTextPosition(pc, 2, 1);
         WriteText(pc, std::string(80, 'x'));
       },
       3, 1},
      {"a line ended on row 24 waits there to scroll",
       [](Pc& pc) {
         SetTextPosition(pc, 24, 9);
         WriteText(pc, "z");
         EndLine(pc);
       },
       24, 1},
      {"the scroll then writes on row 24",
       [](Pc& pc) {
         SetTextPosition(pc, 24, 9);
         EndLine(pc);
         WriteText(pc, "ab");
       },
       24, 3},
      {"the last cell", [](Pc& pc) { SetTextPosition(pc, 25, 80); }, 25, 80},
      {"the video BIOS sets it: PrintAt of an empty text",
       [](Pc& pc) { PrintAt(pc, "", 10, 4, 7); }, 5, 11},
      {"the video BIOS moves it on with each character",
       [](Pc& pc) { PrintAt(pc, "ab", 10, 4, 7); }, 5, 13},
      {"text after PrintAt follows the BIOS cursor",
       [](Pc& pc) {
         PrintAt(pc, "", 0, 6, 7);
         WriteText(pc, "q");
       },
       7, 2},
      {"cleared",
       [](Pc& pc) {
         SetTextPosition(pc, 9, 9);
         ClearScreen(pc);
       },
       1, 1},
  };
  for (const Case& c : cases) {
    test::InputQueueHost host;
    Pc pc(host);
    c.act(pc);
    auto cursor = HardwareCursor(pc);
    ASSERT_TRUE(cursor.has_value()) << c.name;
    EXPECT_EQ(*cursor, (TextCursor{c.row, c.col, 7})) << c.name;
  }
}

TEST(HardwareCursor, TheGraphicsScreenHasNone) {
  test::InputQueueHost host;
  Pc pc(host);
  SetGraphicsScreen(pc);
  PrintAt(pc, "Title", 64, 1, 14);
  SetTextPosition(pc, 5, 5);
  EXPECT_FALSE(HardwareCursor(pc).has_value());
  SetTextScreen(pc);
  EXPECT_EQ(HardwareCursor(pc), (TextCursor{1, 1, 7})) << "back on the text screen, at its start";
}

TEST(CursorBlink, LitForEightFramesOfSeventyHertzThenDarkForEight) {
  using namespace std::chrono;
  const CursorBlink::Clock::time_point start{seconds(100)};
  CursorBlink blink(start);
  auto at = [&](double ms) {
    return start + duration_cast<CursorBlink::Clock::duration>(duration<double, std::milli>(ms));
  };
  const double frame = 1000.0 / 70;
  auto ms_until_change = [&](double ms) {
    return duration<double, std::milli>(blink.UntilChange(at(ms))).count();
  };
  struct Case {
    double ms;
    bool lit;
  };
  const Case cases[] = {{0, true},
                        {8 * frame - 0.01, true},
                        {8 * frame + 0.01, false},
                        {16 * frame - 0.01, false},
                        {16 * frame + 0.01, true},
                        {1000, true},
                        {1000 + 4 * frame, false},
                        {-5, true}};
  for (const Case& c : cases) EXPECT_EQ(blink.On(at(c.ms)), c.lit) << c.ms << " ms";
  // 16 frames make the period: 8/70 s lit, 8/70 s dark.
  EXPECT_NEAR(ms_until_change(0), 8 * frame, 0.001);
  EXPECT_NEAR(ms_until_change(100), 8 * frame - 100, 0.001);
  EXPECT_NEAR(ms_until_change(8 * frame + 1), 8 * frame - 1, 0.001);
  // Exactly at a change the next one is a half period away, never zero.
  auto change = at(0) + blink.UntilChange(at(0));
  EXPECT_FALSE(blink.On(change));
  EXPECT_GT(blink.UntilChange(change), CursorBlink::Clock::duration::zero());
}

class CursorReportTest : public ::testing::Test {
 protected:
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
  EXPECT_EQ(typed.text.RowText(10).substr(19, 39), "Amount to add (less than a million): 12");
}

TEST_F(CursorReportTest, PicturesLeaveTheCursorOutAndCarryItAsANote) {
  WriteSampleGalaxy();
  const auto menu_png = dir.path() / "menu.png";
  const auto map_png = dir.path() / "map.png";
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

  Run("key 2\nsnap " + map_png.string() + "\n");
  std::vector<PngNote> graphics_notes;
  ASSERT_TRUE(ReadPng(map_png, &graphics_notes).has_value());
  EXPECT_TRUE(graphics_notes.empty());
  EXPECT_FALSE(CursorFromNotes(graphics_notes).has_value());
}

TEST(CursorNote, OnlyAWellFormedNoteNamesACursor) {
  struct Case {
    std::string text;
    std::optional<TextCursor> cursor;
  };
  const Case cases[] = {
      {"14 1 7", TextCursor{14, 1, 7}},
      {"25 80 15", TextCursor{25, 80, 15}},
      {"0 1 7", std::nullopt},
      {"26 1 7", std::nullopt},
      {"1 81 7", std::nullopt},
      {"1 1 16", std::nullopt},
      {"1 1", std::nullopt},
      {"1 1 7 9", std::nullopt},
      {"x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CursorFromNotes({{"other", "1 1 7"}, {kCursorNoteKeyword, c.text}}), c.cursor)
        << c.text;
  EXPECT_FALSE(CursorFromNotes({{"other", "1 1 7"}}).has_value());
}

}  // namespace
}  // namespace qvs::test
