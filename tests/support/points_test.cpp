// Points in failure messages.
#include "support/points.h"

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

TEST(Points, PrintAsTheirCoordinates) {
  EXPECT_EQ(testing::PrintToString(PixelPoint{503, -2}), "pixel (503, -2)");
  EXPECT_EQ(testing::PrintToString(GalaxyPoint{-32768, 32767}), "galaxy (-32768, 32767)");
}

}  // namespace
}  // namespace qvs::test
