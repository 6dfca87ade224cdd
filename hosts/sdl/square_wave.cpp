#include "hosts/sdl/square_wave.h"

#include <algorithm>
#include <cmath>

namespace qvs {

std::vector<std::int16_t> SquareWave(int hz, double seconds, int sample_rate,
                                     std::int16_t amplitude) {
  if (hz <= 0 || sample_rate <= 0 || 2 * static_cast<long long>(hz) > sample_rate ||
      !(seconds > 0)) {
    return {};
  }
  // A tone longer than a minute is no beep; the cap keeps memory bounded.
  double length = std::min(seconds, 60.0) * sample_rate;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(length)));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Which half period sample i falls in, counted exactly in integers.
    long long half = static_cast<long long>(i) * 2 * hz / sample_rate;
    samples[i] = (half % 2 == 0) ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

}  // namespace qvs
