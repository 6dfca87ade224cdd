/*
 * Drives the star panel's typed entries through scripted sessions: a galaxy is written to disk,
 * mouse and key scripts run against it, and the saved file or the last screen is compared with the
 * expected result. The fixture places one star of chosen size and owner behind the two corner
 * stars, and tables of cases vary the row, the owner and the typed text. The closing tests call
 * NumberEntryValue directly, which lets them pass values such as NaN that the typed cases do not
 * produce. A refused entry has to leave the old value in place.
 */
#include "editor/entry_editors.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace qvs::test {
namespace {

constexpr int kStar = 3;  // after the two corner stars

class EntryEditorTest : public SessionTest {
 protected:
  // The corner stars go first because they fix the map at one pixel a unit. The added star at
  // 100,100 can then be selected by a click on pixel 100,100.
  void WriteStar(const StarSpec& s) {
    std::vector<StarSpec> stars = CornerStars();
    stars.push_back(s);
    WriteGalaxy(stars);
  }
  // Selects the star, clicks the row, types the keys (script key names),
  // saves and returns the file as written.
  SaveImage TypeAndSave(int row, const std::string& keys) {
    Session(Click(100, 100) + ClickRow(row) + keys + "type S\nkey Enter\n");
    return Saved();
  }
  // An empty text gives no "type" line at all, so that case presses Enter on an entry that is
  // still blank.
  static std::string Typed(const std::string& text) {
    return (text.empty() ? "" : "type " + text + "\n") + "key Enter\n";
  }
};

// The four planet values all differ, and differ from the size of 60 the tests pass, so a number
// stored in the wrong field cannot pass for the old value.
StarSpec Planet(int size, int owner) {
  StarSpec s;
  s.x = 100, s.y = 100, s.name = "Alpha";
  s.size = size, s.owner = owner;
  s.population = 33, s.factories = 44, s.shields = 55, s.bases = 66;
  return s;
}

// Too large a number is treated in two ways: size and population are cut to their limit (200, or
// the planet's size of 60), while factories, shields and bases above 900 are refused. Zero differs
// too, being refused in rows 4 and 9 but stored in rows 10 to 12. Text that is no number counts as
// zero, so "abc" keeps the old size while "xyz" sets the factories to 0.
TEST_F(EntryEditorTest, NumbersFollowEachItemsRules) {
  struct Case {
    int row;
    StarField field;
    int owner;
    std::string typed;
    int stored;
  };
  // The real results in the table lie between 0 and 900, so this marker cannot be mistaken for one
  // of them.
  constexpr int kOld = -1000;  // replaced below by the field's old value
  const Case cases[] = {
      {4, StarField::PlanetSize, -1, "250", 200},
      {4, StarField::PlanetSize, -1, "200", 200},
      {4, StarField::PlanetSize, -1, "0", kOld},
      {4, StarField::PlanetSize, -1, "abc", kOld},
      {4, StarField::PlanetSize, -1, "", kOld},
      {4, StarField::PlanetSize, -1, "0.4", 0},    // passes the 0 test before rounding
      {4, StarField::PlanetSize, -1, "-5", kOld},  // no negative value is stored
      {4, StarField::PlanetSize, -1, "-0.4", kOld},
      {4, StarField::PlanetSize, -1, "7.5", 8},
      {4, StarField::PlanetSize, -1, "6.5", 6},
      {4, StarField::PlanetSize, -1, "12ab", 12},
      {4, StarField::PlanetSize, -1, "-32768", kOld},
      {4, StarField::PlanetSize, -1, "-4E4", kOld},
      {4, StarField::PlanetSize, -1, "1E999", 200},    // +infinity is above 200
      {4, StarField::PlanetSize, -1, "-1D999", kOld},  // -infinity fits nothing
      {4, StarField::PlanetSize, -1, "&HFFFF", kOld},  // reads as -1
      {4, StarField::PlanetSize, -1, "&H7FFF", 200},
      {9, StarField::Population, 0, "100", 60},
      {9, StarField::Population, 0, "45", 45},
      {9, StarField::Population, 0, "0", kOld},
      {9, StarField::Population, 0, "0.4", 0},
      {9, StarField::Population, 0, "1E999", 60},
      {9, StarField::Population, 0, "-40000", kOld},
      {9, StarField::Population, 0, "-3", kOld},
      {10, StarField::Factories, 0, "900", 900},
      {10, StarField::Factories, 0, "901", kOld},
      {10, StarField::Factories, 0, "900.4", kOld},  // the limit is tested before rounding
      {10, StarField::Factories, 0, "0", 0},
      {10, StarField::Factories, 0, "xyz", 0},
      {10, StarField::Factories, 0, "1E999", kOld},
      {10, StarField::Factories, 0, "-7", kOld},
      {10, StarField::Factories, 0, "0.5", 0},  // the half goes to the even neighbour
      {11, StarField::Shields, 3, "901", kOld},
      {11, StarField::Shields, 3, "12", 12},
      {11, StarField::Shields, 3, "&HFFFF", kOld},
      {12, StarField::Bases, 5, "-1", kOld},
      {12, StarField::Bases, 5, "0", 0},
      {12, StarField::Bases, 5, "2.5", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " typed '" + c.typed + "'");
    WriteStar(Planet(60, c.owner));
    // Taken from the image written for this case, before the session can change the file.
    const int old = original.StarFieldValue(kStar, c.field);
    SaveImage saved = TypeAndSave(c.row, Typed(c.typed));
    EXPECT_EQ(saved.StarFieldValue(kStar, c.field), c.stored == kOld ? old : c.stored);
    // The size turns up in word 28 of the record once a star has been written back, so this holds
    // for refused entries as well as accepted ones.
    EXPECT_EQ(saved.StarRecordWordAt(kStar, 28), saved.StarFieldValue(kStar, StarField::PlanetSize))
        << "the star is written back either way";
  }
}

// Population opens for owner 0 alone among the owners tried, the other planet values are closed to
// owner -1, and the size opens with or without an owner.
TEST_F(EntryEditorTest, OwnershipDecidesWhetherAnEntryOpens) {
  struct Case {
    int row;
    StarField field;
    int owner;
    bool opens;
  };
  const Case cases[] = {
      {9, StarField::Population, 0, true},   {9, StarField::Population, -1, false},
      {9, StarField::Population, 1, false},  {9, StarField::Population, 5, false},
      {10, StarField::Factories, -1, false}, {11, StarField::Shields, -1, false},
      {12, StarField::Bases, -1, false},     {10, StarField::Factories, 5, true},
      {4, StarField::PlanetSize, -1, true},  {4, StarField::PlanetSize, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " owner " + std::to_string(c.owner));
    WriteStar(Planet(60, c.owner));
    // The reference screen has the star selected but no row clicked; a row that does not open must
    // leave exactly this picture.
    RunResult before = Session(Click(100, 100));
    RunResult open = Session(Click(100, 100) + ClickRow(c.row));
    if (c.opens) {
      // The value is blanked and the mark stands at column 71.
      EXPECT_EQ(PanelText(ScreenRowsOf(open.graphics), c.row).substr(5), " _");
      EXPECT_FALSE(open.pointer_shown);
    } else {
      EXPECT_EQ(open.graphics, before.graphics);
      EXPECT_TRUE(open.pointer_shown);
    }

    const int old = original.StarFieldValue(kStar, c.field);
    // 7 is within the limits of all these fields, so only a closed entry can keep it from being
    // stored.
    SaveImage saved = TypeAndSave(c.row, Typed("7"));
    EXPECT_EQ(saved.StarFieldValue(kStar, c.field), c.opens ? 7 : old);
  }
}

// Comparing whole screens also catches a leftover mark or digit beside the restored value, which a
// check of the number alone would miss.
TEST_F(EntryEditorTest, ARefusedEntryShowsTheOldValueAgain) {
  WriteStar(Planet(60, 0));
  RunResult before = Session(Click(100, 100));
  RunResult after = Session(Click(100, 100) + ClickRow(10) + Typed("901"));
  EXPECT_EQ(after.graphics, before.graphics);
  EXPECT_TRUE(after.pointer_shown);
}

// Eight characters are typed and the last 9 is dropped, leaving 0000009. In the second script
// Backspace cuts that to 000000, the 5 takes the free place and the 4 is dropped, so 0000005 is
// stored as 5.
TEST_F(EntryEditorTest, ANumberEntryTakesSevenCharactersFromColumn71) {
  WriteStar(Planet(60, 0));
  RunResult full = Session(Click(100, 100) + ClickRow(10) + "type 00000099\n");
  auto rows = ScreenRowsOf(full.graphics);
  EXPECT_EQ(PanelText(rows, 10), " Ind: 0000009_");
  // Backspace frees the seventh place for one more character.
  SaveImage saved = TypeAndSave(10, "type 00000099\nkey Backspace\ntype 54\nkey Enter\n");
  EXPECT_EQ(saved.StarFieldValue(kStar, StarField::Factories), 5);
}

// The entry accepts more characters than a name may have, so names of eleven characters or more
// can be typed in but are refused on Enter. The explicit lengths in the table keep the zero byte,
// at which a plain literal would be cut off.
TEST_F(EntryEditorTest, StarNamesOfUpToTenCharactersAreStoredWithTheirTerminator) {
  struct Case {
    std::string typed;
    std::string stored;  // the name field's first bytes afterwards; empty: the old name
  };
  const Case cases[] = {
      {"Nova", std::string("Nova\0", 5)},
      {"QS", std::string("QS\0", 3)},  // Q and S are text inside an entry
      {"TenLetters", std::string("TenLetters\0", 11)},
      {"ElevenChars", ""},
      {"Thirteen char", ""},
      {"Fourteen chars", ""},  // the fourteenth is not taken, the rest is too long
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.typed + "'");
    StarSpec s = Planet(60, -1);
    s.name = "Alpha";
    WriteStar(s);
    SaveImage saved = TypeAndSave(2, Typed(c.typed));
    auto name_at = [&](const SaveImage& image) {
      // The record begins with the name, and eleven bytes cover ten letters and the terminator.
      auto first = image.bytes().begin() + layout::StarRecordOffset(kStar);
      return std::string(first, first + 11);
    };
    // Only the typed name and its terminator are replaced; the bytes behind them keep their old
    // content. "QS" over "Alpha" gives Q, S, 0, h, a.
    std::string want = name_at(original);
    want.replace(0, c.stored.size(), c.stored);
    EXPECT_EQ(name_at(saved), want);
  }
}

TEST_F(EntryEditorTest, TheNameEntryTakesThirteenCharactersFromColumn65) {
  WriteStar(Planet(60, -1));
  auto rows =
      ScreenRowsOf(Session(Click(100, 100) + ClickRow(2) + "type abcdefghijklmnop\n").graphics);
  EXPECT_EQ(PanelText(rows, 2), "abcdefghijklm_");
  // Backspace then frees a place: ten characters are stored.
  SaveImage saved =
      TypeAndSave(2, "type abcdefghijklm\nkey Backspace Backspace Backspace\nkey Enter\n");
  // Three Backspaces cut the thirteen characters to "abcdefghij", the longest name that is stored.
  EXPECT_EQ(std::string(saved.bytes().begin() + layout::StarRecordOffset(kStar),
                        saved.bytes().begin() + layout::StarRecordOffset(kStar) + 11),
            std::string("abcdefghij\0", 11));
}

// The letters are taken as text that reads as zero, which the size refuses, so 60 shows again. The
// session then runs on until the script has no more input.
TEST_F(EntryEditorTest, QAndSTypedIntoANumberEntryDoNotEndTheSession) {
  WriteStar(Planet(60, 0));
  RunResult result = Session(Click(100, 100) + ClickRow(4) + "type qS\nkey Enter\n");
  EXPECT_EQ(result.end, RunEnd::InputExhausted);
  EXPECT_EQ(PanelText(ScreenRowsOf(result.graphics), 4), "Size: 60");
}

// NaN fails every ordered comparison, so limit tests alone would not sort it out. -0.4 and -1e-300
// would round to zero, which shows that the sign is tested before rounding.
TEST(NumberEntryValueTest, NothingOutsideTheFieldIsEverStored) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (int row : {4, 9, 10, 11, 12}) {
    SCOPED_TRACE(row);
    for (double v : {nan, -inf, -32768.6, -32768.0, -1.0, -0.4, -1e-300})
      EXPECT_FALSE(NumberEntryValue(row, v, 60)) << v;
  }
}

// The cut to the planet's size comes before the negative test: 10 on size -5 becomes -5 and is
// refused. On size 0 the same 10 becomes 0 and is stored, since only a typed zero is turned away.
TEST(NumberEntryValueTest, APopulationCutToANegativePlanetSizeIsRefused) {
  struct Case {
    double typed;
    int planet_size;
    std::optional<std::int16_t> stored;
  };
  const Case cases[] = {
      {1e300, -5, std::nullopt}, {10, -5, std::nullopt}, {10, 0, 0}, {10, 4, 4}, {3, 4, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberEntryValue(9, c.typed, c.planet_size), c.stored)
        << c.typed << " on size " << c.planet_size;
}

}  // namespace
}  // namespace qvs::test
