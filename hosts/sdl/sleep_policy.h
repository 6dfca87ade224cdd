#pragma once
// How long the window sleeps on its event queue, in SDL's terms.
#include <algorithm>
#include <chrono>

#include "pc/bios_clock.h"
#include "hosts/common/interactive_host.h"

namespace qvs {

// Whether the window sleeps on its event queue when nothing is due. The
// window's own is hosts/sdl/window_sleeps.cpp; the benchmark's baseline
// links one that never sleeps (tools/bench/never_sleeps.cpp), as a literal
// port of the polling loop would be.
extern const bool kWindowSleepsBetweenPolls;

// For SDL_WaitEventTimeout: -1 waits for an event however long it takes.
inline int WaitMilliseconds(Wait wait) {
  if (!wait) return -1;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
  return static_cast<int>(
      std::clamp<long long>(ms, 1, static_cast<long long>(kLongestPauseSeconds) * 1000));
}

}  // namespace qvs
