// The desktop programs' character set.
#include "os/desktop_locale.h"

#include <cctype>
#include <clocale>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

// The window's UTF-8 character set leaves the program's reading of typed
// numbers (case and digit tests on single bytes) exactly as in C.
TEST(DesktopLocale, CharacterTestsOfEveryByteStayThoseOfC) {
  std::setlocale(LC_CTYPE, "C");
  int upper[256], digit[256], space[256];
  for (int c = 0; c < 256; ++c) {
    upper[c] = std::toupper(c);
    digit[c] = std::isdigit(c) != 0;
    space[c] = std::isspace(c) != 0;
  }
  UseUtf8CharacterSet();
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(std::toupper(c), upper[c]) << c;
    EXPECT_EQ(std::isdigit(c) != 0, digit[c] != 0) << c;
    EXPECT_EQ(std::isspace(c) != 0, space[c] != 0) << c;
  }
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace qvs::test
