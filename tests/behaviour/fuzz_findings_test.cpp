// Faults the fuzz targets found, kept fixed. Each input also stays in
// fuzz/corpus/ so the fuzzers start from it.
#include <string>

#include <gtest/gtest.h>

#include "screen/numbers.h"

namespace qvs::test {
namespace {

using namespace std::string_literals;

// strchr("EeDd", c) also finds the string's own terminator, so a zero byte
// after the digits was taken for an exponent letter: "71\0" "1" read as 71e1.
TEST(FuzzFindings, AZeroByteEndsANumberInsteadOfStartingAnExponent) {
  EXPECT_EQ(TextToNumber("71\0"s
                         "1"s),
            71);
  EXPECT_EQ(TextToNumber("12\0"s
                         "5"s),
            12);
  EXPECT_EQ(TextToNumber("7\0"s), 7);
  EXPECT_EQ(TextToNumber("2.5\0"s
                         "-3"s),
            2.5);
}

}  // namespace
}  // namespace qvs::test
