/*
 * Holds tables of inputs and expected results for the conversions between text and numbers and for
 * rounding. TextToNumber runs through one parameterized test fed by three tables, decimal,
 * exponent and based; NumberToText and RoundHalfEven loop over tables of their own. Text that
 * holds no number gives 0, not an error.
 */
#include "screen/numbers.h"

#include <cmath>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

struct Conversion {
  const char* text;
  double value;
};

class TextToNumberTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(TextToNumberTest, ReadsTheLeadingNumber) {
  EXPECT_DOUBLE_EQ(TextToNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// Leading blanks are skipped but a leading tab is not, and reading ends at the first character
// that does not fit: 1.2.3 gives 1.2, and 12 3 gives 12.
INSTANTIATE_TEST_SUITE_P(
    Decimal, TextToNumberTest,
    ::testing::Values(Conversion{"42", 42}, Conversion{"   42", 42}, Conversion{"+7", 7},
                      Conversion{"-500", -500}, Conversion{"3.25", 3.25}, Conversion{".5", 0.5},
                      Conversion{"-.5", -0.5}, Conversion{"7.", 7}, Conversion{"12abc", 12},
                      Conversion{"12 3", 12}, Conversion{"1.2.3", 1.2}, Conversion{"abc", 0},
                      Conversion{"", 0}, Conversion{"   ", 0}, Conversion{"-", 0},
                      Conversion{".", 0}, Conversion{"+.", 0}, Conversion{"- 5", 0},
                      Conversion{"\t5", 0}));

// D works as E does. An exponent without digits is dropped and the number before it kept, so 1E+
// is 1.
INSTANTIATE_TEST_SUITE_P(Exponent, TextToNumberTest,
                         ::testing::Values(Conversion{"1E6", 1e6}, Conversion{"1e6", 1e6},
                                           Conversion{"2D3", 2000}, Conversion{"2d-2", 0.02},
                                           Conversion{"1.5E+2", 150}, Conversion{"1E", 1},
                                           Conversion{"1E+", 1}, Conversion{"1Ex", 1},
                                           Conversion{"E5", 0}, Conversion{"1E10", 1e10}));

// Based values are 16 bits with a sign: &HFFFF is -1, and a value needing more bits gives 0,
// though leading zeros do not count. Without a letter the base is 8, so &17 is 8 + 7 = 15, and
// &178 stops before the 8.
INSTANTIATE_TEST_SUITE_P(
    Based, TextToNumberTest,
    ::testing::Values(Conversion{"&H10", 16}, Conversion{"&h1f", 31}, Conversion{"&HFFFF", -1},
                      Conversion{"&H8000", -32768}, Conversion{"&H7FFF", 32767},
                      Conversion{"&H10000", 0}, Conversion{"&HFFFFF", 0}, Conversion{"&H", 0},
                      Conversion{"&HG", 0}, Conversion{"&O17", 15}, Conversion{"&Q17", 15},
                      Conversion{"&o8", 0}, Conversion{"&17", 15}, Conversion{"&178", 15},
                      Conversion{"&B101", 5}, Conversion{"&b1112", 7},
                      Conversion{"&B1111111111111111", -1}, Conversion{"&B10000000000000000", 0},
                      Conversion{"&", 0}, Conversion{"  &H10", 16}, Conversion{"-&H10", 0},
                      Conversion{"&H00000000010", 16}));

TEST(TextToNumber, PastTheRangeOfADoubleIsInfinite) {
  EXPECT_TRUE(std::isinf(TextToNumber("1E999")));
  EXPECT_LT(TextToNumber("-1E999"), 0);
  EXPECT_TRUE(std::isinf(TextToNumber(std::string(400, '9'))));
  EXPECT_DOUBLE_EQ(TextToNumber(std::string(20, '9')), 1e20);
}

// A number that is not negative gets a blank where the minus would stand. INT64_MIN is the edge
// case: its positive counterpart does not fit in 64 bits.
TEST(NumberToText, GivesASignPlaceAndTheDigits) {
  const std::pair<std::int64_t, const char*> cases[] = {{0, " 0"},
                                                        {7, " 7"},
                                                        {14, " 14"},
                                                        {-5, "-5"},
                                                        {2147483647, " 2147483647"},
                                                        {-2147483648LL, "-2147483648"},
                                                        {INT64_MIN, "-9223372036854775808"}};
  for (auto [number, text] : cases) EXPECT_EQ(NumberToText(number), text);
}

// A tie goes to the even side, so 1.5 and 2.5 both give 2; 2.51 is no tie and goes to 3.
TEST(RoundHalfEven, SendsHalvesToTheEvenNeighbour) {
  const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},  {-0.5, 0},
                                             {-1.5, -2}, {7.5, 8},   {6.5, 6},  {0.4, 0},
                                             {10.5, 10}, {11.5, 12}, {2.51, 3}, {-2.49, -2}};
  for (auto [in, out] : cases) EXPECT_DOUBLE_EQ(RoundHalfEven(in), out) << in;
}

}  // namespace
}  // namespace qvs::test
