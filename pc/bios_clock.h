#pragma once
// The PC's clock as the program counts time: tones last a number of the
// BIOS timer's ticks, and a pause is given in seconds.

namespace qvs {

// The BIOS timer's rate (1 193 182 Hz / 65 536).
inline constexpr double kBiosTicksPerSecond = 18.2;

// A pause longer than a day is no pause the program makes; every host caps
// one there so that its deadline arithmetic stays in range.
inline constexpr double kLongestPauseSeconds = 86400.0;

}  // namespace qvs
