/*
 * Checks three ways of preparing bytes for output: showing control and malformed bytes as \xNN,
 * replacing malformed bytes so that the result is valid UTF-8, and finding how much of a buffer
 * ends on a whole character. Each test runs its own table through one function, and the cases do
 * not depend on each other.
 */
#include "hosts/common/plain_text.h"

#include <gtest/gtest.h>

#include "os/standard_streams.h"

namespace qvs::test {
namespace {

// Shared by the three tests; `escaped` is the expected output in each, even where that is replaced
// or shortened text.
struct Case {
  const char* name;
  std::string text;
  std::string escaped;
};

// The choice is made by character but written out by byte: C2 9B is well-formed yet encodes a
// control, so both bytes are escaped, while C2 A0 passes unchanged.
TEST(EscapeControlBytes, LeavesPathsAsTheyAreAndEscapesOnlyControls) {
  // Some literals are split because a hex escape would otherwise swallow the digits after it, and
  // the zero byte needs an explicit length.
  const Case cases[] = {
      {"backslashes stay single", "C:\\Games\\Quelvast\\SAVE7.GAM",
       "C:\\Games\\Quelvast\\SAVE7.GAM"},
      {"letters of any language", "Spielst\xC3\xA4nde \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0",
       "Spielst\xC3\xA4nde \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"},
      {"a newline cannot start a fake line", "a\nqvsedit: b", "a\\x0aqvsedit: b"},
      {"escape and delete", std::string("x\x1B[2Jy\x7F"), "x\\x1b[2Jy\\x7f"},
      {"carriage return and tab", "a\rb\tc", "a\\x0db\\x09c"},
      {"a zero byte", std::string("a\0b", 3), "a\\x00b"},
      {"bytes that are no UTF-8", "\xFF\xFEok", "\\xff\\xfeok"},
      {"a lone CSI byte",
       "a\x9b"
       "31m",
       "a\\x9b"
       "31m"},
      {"a C1 control as UTF-8",
       "a\xC2\x9b"
       "31m",
       "a\\xc2\\x9b"
       "31m"},
      {"no-break space is a letter",
       "a\xC2\xA0"
       "b",
       "a\xC2\xA0"
       "b"},
      {"a cut sequence", "ok\xE3\x82", "ok\\xe3\\x82"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControlBytes(c.text), c.escaped) << c.name;
}

// Each bad byte becomes its own U+FFFD (EF BF BD), so a three-byte surrogate gives three of them
// and the text can grow to three times its length.
TEST(ValidUtf8, KeepsValidTextAndReplacesEachStrayByte) {
  const Case cases[] = {
      {"ASCII", "SAVE7.GAM", "SAVE7.GAM"},
      {"two, three and four bytes", "\xC3\xA4\xE2\x80\x93\xF0\x9F\x98\x80",
       "\xC3\xA4\xE2\x80\x93\xF0\x9F\x98\x80"},
      {"a Latin-1 byte", "Spielst\xE4nde", "Spielst\xEF\xBF\xBDnde"},
      {"a cut sequence at the end", "a\xE2\x80", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"an overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.text), c.escaped) << c.name;
}

// A console is written by whole characters: a sequence cut at the end of
// one write waits for the rest.
TEST(WholeUtf8Prefix, StopsBeforeASequenceCutAtTheEnd) {
  // The function returns a byte count: "a" plus two bytes of a three-byte letter gives 1.
  // Continuation bytes without a lead byte are not held back, since no later byte could complete
  // them.
  const Case cases[] = {
      {"ASCII", "abc", "abc"},
      {"whole letters", "a\xC3\xA4\xE3\x82\xB2", "a\xC3\xA4\xE3\x82\xB2"},
      {"two of three bytes", "a\xE3\x82", "a"},
      {"a lead byte alone", "ab\xC3", "ab"},
      {"three of four bytes", "\xF0\x9F\x98", ""},
      {"four of four", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"a stray continuation byte goes out", "a\x80\x80\x80\x80", "a\x80\x80\x80\x80"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text.substr(0, WholeUtf8Prefix(c.text)), c.escaped) << c.name;
}

}  // namespace
}  // namespace qvs::test
