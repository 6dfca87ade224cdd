/*
 * Exercises text drawn by exclusive or, the key entry and the mouse call against a Pc whose host
 * feeds queued keys. Entry queues the keys, runs ReadEntry and hands back the text; Cells then
 * reads what is left on the screen by matching pixels with the font. Each fixture test starts on a
 * fresh graphics screen, while the mouse tests do without the fixture.
 */
#include "screen/procedures.h"

#include <string>

#include <gtest/gtest.h>

#include "editor/screen_layout.h"
#include "screen/services.h"
#include "pc/font.h"

#include "support/input_queue_host.h"

namespace qvs::test {
namespace {

class ProceduresTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGraphicsScreen(pc); }

  // The character whose glyph fills a cell, or '?' when it is not one
  // glyph in colour 15 on 0.
  char CellChar(int row, int col) const {
    // Tries the printable codes in order and takes the first whose 16 rows of 8 pixels all agree.
    // A blank cell matches code 32, so it reads as a space.
    for (int code = 32; code < 127; ++code) {
      bool match = true;
      const Glyph& g = Cp437Font()[code];
      for (int y = 0; y < 16 && match; ++y)
        for (int x = 0; x < 8 && match; ++x) {
          // Bit 7 of a glyph row is its leftmost pixel. Cells count from 1, so row 4, column 71
          // starts at x 560, y 48.
          int want = (g[y] >> (7 - x)) & 1 ? 15 : 0;
          match = pc.graphics.Get((col - 1) * 8 + x, (row - 1) * 16 + y) == want;
        }
      if (match) return static_cast<char>(code);
    }
    return '?';
  }
  std::string Cells(int row, int from, int to) const {
    std::string s;
    for (int c = from; c <= to; ++c) s += CellChar(row, c);
    return s;
  }
  // Starts from text that is not empty, so a test expecting "" also shows that ReadEntry replaces
  // what the caller passed in. Clearing the host first drops keys an earlier call left unread.
  std::string Entry(std::initializer_list<Key> keys, int row, int col) {
    host.Clear();
    host.Press(keys);
    std::string text = "left over";
    ReadEntry(pc, text, row, col);
    return text;
  }

  test::InputQueueHost host;
  Pc pc{host};
};

Key K(char c) { return Key::Char(static_cast<std::uint8_t>(c)); }
const Key kEnter = Key::Char(13), kBack = Key::Char(8);

TEST_F(ProceduresTest, PrintAtCombinesGlyphPixelsByExclusiveOr) {
  struct Case {
    int background, colour, seen;
  };
  // The seen colour is background XOR colour: 1 and 7 give 6, 1 and 14 give 15, 1 and 15 give 14.
  // On background 0 the colour stays itself.
  const Case cases[] = {{0, 7, 7}, {0, 14, 14}, {1, 7, 6}, {1, 14, 15}, {1, 15, 14}};
  const Glyph& q = Cp437Font()['Q'];
  for (const Case& c : cases) {
    FillBox(pc, 0, 0, kScreenWidth - 1, kScreenHeight - 1, c.background);
    PrintAt(pc, "Q", 64, 20, c.colour);  // row 21, column 65 counted from 1
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        bool ink = (q[y] >> (7 - x)) & 1;
        EXPECT_EQ(pc.graphics.Get(512 + x, 320 + y), ink ? c.seen : c.background)
            << "background " << c.background << " colour " << c.colour;
      }
  }
}

// Exclusive or undoes itself, so the second print takes the first away, whatever was beneath,
// without a saved copy.
TEST_F(ProceduresTest, PrintAtTwiceRestoresWhatWasThere) {
  FillBox(pc, kPanelInteriorLeft, kHelpBoxTop, kPanelInteriorRight, kHelpBoxBottom, kHelpBoxColour);
  DrawLine(pc, 500, 330, 639, 340, 12);
  Bitmap before = pc.graphics;
  PrintAt(pc, "S - save & quit.", 64, 28, 15);
  EXPECT_NE(pc.graphics, before);
  PrintAt(pc, "S - save & quit.", 64, 28, 15);
  EXPECT_EQ(pc.graphics, before);
}

TEST_F(ProceduresTest, PrintAtAdvancesTheBiosCursorAndEmptyTextOnlyMovesIt) {
  PrintAt(pc, "", 10, 3, 15);
  EXPECT_EQ(pc.bios_row, 3);
  EXPECT_EQ(pc.bios_col, 10);
  PrintAt(pc, "ab", 10, 3, 15);
  EXPECT_EQ(pc.bios_col, 12);
}

TEST_F(ProceduresTest, EntryReturnsWhatWasTypedAndLeavesItShown) {
  EXPECT_EQ(Entry({K('1'), K('2'), K('a'), K('b'), kEnter}, 4, 71), "12ab");
  EXPECT_EQ(Cells(4, 71, 76), "12ab  ");
}

TEST_F(ProceduresTest, EntryIgnoresExtendedKeys) {
  EXPECT_EQ(
      Entry({K('1'), Key::Extended(scan::Left), Key::Extended(scan::F1), K('2'), kEnter}, 4, 71),
      "12");
  EXPECT_EQ(Cells(4, 71, 73), "12 ");
}

TEST_F(ProceduresTest, EntryEnterAtOnceGivesEmptyTextAndABlankCell) {
  EXPECT_EQ(Entry({kEnter}, 9, 71), "");
  EXPECT_EQ(Cells(9, 71, 71), " ");
}

TEST_F(ProceduresTest, EntryBackspaceWithNothingTypedDoesNothing) {
  EXPECT_EQ(Entry({kBack, K('x'), kBack, kBack, K('y'), kEnter}, 2, 65), "y");
  // Read from column 64, one to the left of the entry, to show that the surplus backspaces left
  // nothing there.
  EXPECT_EQ(Cells(2, 64, 67), " y  ");
}

TEST_F(ProceduresTest, EntryBackspaceMovesTheMarkLeft) {
  host.Press({K('4'), K('5'), kBack});
  std::string text;
  // With no Enter queued the entry would wait on; allowing no idle polls makes the host throw
  // HostStop, which leaves the screen as it stood in the middle of typing.
  host.idle_polls_allowed = 0;
  EXPECT_THROW(ReadEntry(pc, text, 4, 71), HostStop);
  EXPECT_EQ(Cells(4, 71, 73), "4_ ");
  EXPECT_EQ(Entry({K('4'), K('5'), kBack, K('6'), kEnter}, 5, 71), "46");
  EXPECT_EQ(Cells(5, 71, 73), "46 ");
}

// Columns 71 to 77 take characters, so 8 and 9 are refused; the backspace removes the 7, x takes
// its place and y is refused again.
TEST_F(ProceduresTest, EntryFromColumn71TakesSevenCharactersUntilBackspaceFreesOne) {
  EXPECT_EQ(Entry({K('1'), K('2'), K('3'), K('4'), K('5'), K('6'), K('7'), K('8'), K('9'), kBack,
                   K('x'), K('y'), kEnter},
                  10, 71),
            "123456x");
  EXPECT_EQ(Cells(10, 71, 79), "123456x  ");
}

TEST_F(ProceduresTest, EntryFromColumn65TakesThirteen) {
  std::initializer_list<Key> keys = {K('a'), K('b'), K('c'), K('d'), K('e'), K('f'),
                                     K('g'), K('h'), K('i'), K('j'), K('k'), K('l'),
                                     K('m'), K('n'), K('o'), kEnter};
  EXPECT_EQ(Entry(keys, 2, 65), "abcdefghijklm");
}

TEST_F(ProceduresTest, EntryTakesLettersAndSignsButNoControlCharacter) {
  // Tab, Ctrl+A, Ctrl+G, a line feed and code 31 are passed over unseen.
  EXPECT_EQ(Entry({K('Q'), Key::Char(9), K('-'), Key::Char(1), Key::Char(7), Key::Char(10),
                   Key::Char(31), K('S'), K('~'), Key::Char(0x82), kEnter},
                  3, 71),
            "Q-S~\x82");
  EXPECT_EQ(Cells(3, 71, 74), "Q-S~");
  EXPECT_EQ(Cells(3, 76, 76), " ") << "nothing drawn for the keys passed over";
}

TEST_F(ProceduresTest, EscapeLeavesTheEntryEmptyAsAnEmptyEntryDoes) {
  EXPECT_EQ(Entry({K('1'), K('2'), Key::Char(27)}, 4, 71), "");
  EXPECT_EQ(Cells(4, 71, 74), "12  ") << "the mark is gone";
  EXPECT_EQ(Entry({Key::Char(27), K('9'), kEnter}, 5, 71), "");
  EXPECT_FALSE(host.Empty()) << "the keys after it are left for whoever reads next";
}

TEST_F(ProceduresTest, EntryNeitherReadsTheMouseNorTouchesThePointer) {
  int counter = pc.mouse.Counter();
  Entry({K('1'), kEnter}, 4, 71);
  EXPECT_EQ(pc.mouse.Counter(), counter);
}

TEST(MouseCallTest, ReadsButtonsAndPositionIntoTheArguments) {
  test::InputQueueHost host;
  Pc pc(host);
  struct Case {
    int buttons, expected;
  };
  for (Case c : {Case{0, 0}, Case{button::Left, 1}, Case{button::Right, 2},
                 Case{button::Left | button::Right, 3}}) {
    pc.mouse.SetButtons(c.buttons);
    pc.mouse.SetPosition(123, 456);
    // bx comes back as 1 for left plus 2 for right, so both give 3; its starting 77 shows that the
    // call overwrites it, while ax keeps its 3.
    std::int16_t ax = 3, bx = 77, cx = 0, dx = 0;
    MouseCall(pc, ax, bx, cx, dx);
    EXPECT_EQ(ax, 3);
    EXPECT_EQ(bx, c.expected);
    EXPECT_EQ(cx, 123);
    EXPECT_EQ(dx, 456);
  }
  EXPECT_EQ(host.polls, 4) << "every read is an input poll";
}

// The counter runs -1 after loading, 0 on the first show, still 0 on the second, then -1, -2, -1
// and 0 again; the pointer shows only at 0.
TEST(MouseCallTest, ShowAndHideCountLikeTheDriver) {
  test::InputQueueHost host;
  Pc pc(host);
  EXPECT_FALSE(pc.mouse.PointerShown()) << "hidden after the driver loads";
  MouseCall(pc, 1);
  EXPECT_TRUE(pc.mouse.PointerShown());
  MouseCall(pc, 1);
  MouseCall(pc, 2);
  EXPECT_FALSE(pc.mouse.PointerShown()) << "show never raises the counter above 0";
  MouseCall(pc, 2);
  MouseCall(pc, 1);
  EXPECT_FALSE(pc.mouse.PointerShown());
  MouseCall(pc, 1);
  EXPECT_TRUE(pc.mouse.PointerShown());
  // Unlike a read, show and hide do not poll the host.
  EXPECT_EQ(host.polls, 0);
}

// Each coordinate is held in range by itself: -5 becomes 0, and 900 becomes the last row.
TEST(MouseCallTest, PositionsAreKeptOnTheScreen) {
  MouseDriver mouse;
  mouse.SetPosition(-5, 900);
  EXPECT_EQ(mouse.X(), 0);
  EXPECT_EQ(mouse.Y(), kScreenHeight - 1);
}

}  // namespace
}  // namespace qvs::test
