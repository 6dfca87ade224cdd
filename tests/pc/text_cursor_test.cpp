// The VGA text cursor: where it stands in each text-mode situation, and
// the blink's timing.
#include "pc/text_cursor.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/procedures.h"
#include "screen/services.h"

#include "support/input_queue_host.h"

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
         // The 80th character fills column 80 and the cursor is already on row 3; it does not wait
         // for an 81st.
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
         // EndLine alone leaves the cursor at 24,1. The scroll comes with the a, which lands in
         // column 1, so b takes column 2 and the cursor stands at 3.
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
         // PrintAt counts column and row from 0, so 0, 6 is row 7, column 1 here, and the q moves
         // the cursor to column 2.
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
    // ASSERT leaves the whole test here, since the next line dereferences the optional and an
    // empty one holds no value.
    ASSERT_TRUE(cursor.has_value()) << c.name;
    EXPECT_EQ(*cursor, (TextCursor{c.row, c.col, 7})) << c.name;
  }
}

TEST(HardwareCursor, TheGraphicsScreenHasNone) {
  test::InputQueueHost host;
  Pc pc(host);
  SetGraphicsScreen(pc);
  PrintAt(pc, "Title", 64, 1, 14);
  // Neither PrintAt nor a set position brings out a cursor here, and the 5,5 does not survive
  // SetTextScreen below.
  SetTextPosition(pc, 5, 5);
  EXPECT_FALSE(HardwareCursor(pc).has_value());
  SetTextScreen(pc);
  EXPECT_EQ(HardwareCursor(pc), (TextCursor{1, 1, 7})) << "back on the text screen, at its start";
}

TEST(CursorBlink, LitForEightFramesOfSeventyHertzThenDarkForEight) {
  using namespace std::chrono;
  // 100 s is 7000 frames, or 437.5 periods of 16, so a blink counted from the clock's zero would
  // begin dark; On has to count from start.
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
  // 1000 ms is frame 70, and 70 - 64 = 6 falls in the lit half; four frames later, 10 falls in the
  // dark one. A time before the start, -5, counts as lit, although running the pattern backwards
  // would make it dark.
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
  // 8/70 s has no exact decimal value, so UntilChange must not round down: change could then fall
  // just short and still be lit.
  EXPECT_FALSE(blink.On(change));
  EXPECT_GT(blink.UntilChange(change), CursorBlink::Clock::duration::zero());
}

}  // namespace
}  // namespace qvs::test
