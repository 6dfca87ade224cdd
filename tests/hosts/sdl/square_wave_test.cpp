// The window's tones as square waves.
#include "hosts/sdl/square_wave.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

TEST(SdlSquareWave, FullPeriodsAtTheTonesFrequencyForItsLength) {
  // 880 Hz for 0.25 ticks, the star move's refusal beep.
  auto samples = SquareWave(880, 0.25 / 18.2, 44100, 1000);
  EXPECT_EQ(samples.size(), 606u);  // 13.7 ms
  int flips = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) flips += samples[i] != samples[i - 1];
  EXPECT_NEAR(flips, 2 * 880 * 606 / 44100.0, 1.0);
  for (auto s : samples) EXPECT_TRUE(s == 1000 || s == -1000);

  // 1000 Hz at 8000 samples a second: 4 high, 4 low.
  auto exact = SquareWave(1000, 0.002, 8000, 5);
  EXPECT_EQ(exact,
            (std::vector<std::int16_t>{5, 5, 5, 5, -5, -5, -5, -5, 5, 5, 5, 5, -5, -5, -5, -5}));
}

TEST(SdlSquareWave, SilentForToneThatCannotSound) {
  EXPECT_TRUE(SquareWave(0, 1.0, 44100, 1000).empty());
  EXPECT_TRUE(SquareWave(-5, 1.0, 44100, 1000).empty());
  EXPECT_TRUE(SquareWave(30000, 1.0, 44100, 1000).empty());  // above what the rate carries
  EXPECT_TRUE(SquareWave(880, 0.0, 44100, 1000).empty());
  EXPECT_TRUE(SquareWave(880, -1.0, 44100, 1000).empty());
  EXPECT_EQ(SquareWave(100, 1e9, 1000, 1).size(), 60'000u);  // capped at a minute
}

}  // namespace
}  // namespace qvs::test
