/*
 * Turns the refresh rate into the shortest time between frames, about 16.7 ms at 60 Hz, and
 * measures what remains.
 */
#include "hosts/common/frame_pacer.h"

namespace qvs {

FramePacer::FramePacer(int refresh_hz)
    : interval_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (refresh_hz > 0 ? refresh_hz : 60)))) {}

FramePacer::Clock::duration FramePacer::UntilDue(Clock::time_point now) const {
  return now >= next_ ? Clock::duration::zero() : next_ - now;
}

}  // namespace qvs
