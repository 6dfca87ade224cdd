// The text screen's rows printed at the end of a run.
#include "hosts/common/end_report.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

TEST(EndReport, NonBlankRowsTrimmedWithUnprintableCodesShown) {
  TextScreen text;
  text.SetPosition(2, 3);
  for (char c : std::string("Hello  ")) text.PutChar(static_cast<std::uint8_t>(c));
  text.SetPosition(4, 1);
  for (std::uint8_t c : {std::uint8_t{'a'}, std::uint8_t{0}, std::uint8_t{'b'}, std::uint8_t{200},
                         std::uint8_t{7}, std::uint8_t{127}}) {
    text.PutChar(c);
  }
  text.SetPosition(25, 80);
  text.PutChar('z');
  EXPECT_EQ(EndReport(text), "  Hello\na b???\n" + std::string(79, ' ') + "z\n");
}

TEST(EndReport, ABlankScreenPrintsNothing) {
  TextScreen text;
  text.SetPosition(5, 5);
  text.PutChar(0);  // code 0 shows as a blank
  EXPECT_EQ(EndReport(text), "");
}

}  // namespace
}  // namespace qvs::test
