// The interactive hosts' frame pacing: at most one frame per refresh.
#include "hosts/common/frame_pacer.h"

#include <chrono>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(FramePacer, AtMostOneFramePerRefresh) {
  FramePacer pacer(50);  // 20 ms
  Clock::time_point t{Clock::duration(1'000'000'000)};
  EXPECT_TRUE(pacer.Due(t));  // the first frame goes at once
  pacer.Presented(t);
  EXPECT_FALSE(pacer.Due(t + 19ms));
  EXPECT_EQ(pacer.UntilDue(t + 15ms), std::chrono::duration_cast<Clock::duration>(5ms));
  EXPECT_TRUE(pacer.Due(t + 20ms));
  EXPECT_EQ(pacer.UntilDue(t + 30ms), Clock::duration::zero());
  // A display that reports no rate paces at 60 Hz.
  FramePacer unknown(0), sixty(60);
  unknown.Presented(t);
  sixty.Presented(t);
  EXPECT_EQ(unknown.UntilDue(t), sixty.UntilDue(t));
  EXPECT_GT(unknown.UntilDue(t), Clock::duration::zero());
}

}  // namespace
}  // namespace qvs::test
