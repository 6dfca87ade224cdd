// The text cursor noted in a picture beside its pixels.
#include "hosts/images/cursor_note.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

TEST(CursorNote, OnlyAWellFormedNoteNamesACursor) {
  struct Case {
    std::string text;
    std::optional<TextCursor> cursor;
  };
  // Rows run from 1 to 25 and columns from 1 to 80; the third number is taken up to 15, and there
  // must be exactly three numbers.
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
  // The note under another keyword is well formed, so a lookup that ignored keywords would name a
  // cursor in the refused cases.
  for (const Case& c : cases)
    EXPECT_EQ(CursorFromNotes({{"other", "1 1 7"}, {kCursorNoteKeyword, c.text}}), c.cursor)
        << c.text;
  EXPECT_FALSE(CursorFromNotes({{"other", "1 1 7"}}).has_value());
}

}  // namespace
}  // namespace qvs::test
