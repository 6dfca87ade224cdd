#pragma once
// The speaker's tone as audio samples: a square wave of full periods.
#include <cstdint>
#include <vector>

namespace qvs {

// Mono signed 16-bit samples lasting `seconds`; none for a frequency of 0
// or less, or one the sample rate cannot carry.
std::vector<std::int16_t> SquareWave(int hz, double seconds, int sample_rate,
                                     std::int16_t amplitude);

}  // namespace qvs
