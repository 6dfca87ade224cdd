#pragma once
// How long the window sleeps on its event queue, in SDL's terms.
#include <algorithm>
#include <chrono>

#include "hosts/common/interactive_host.h"
#include "pc/bios_clock.h"

namespace qvs {

// For SDL_WaitEventTimeout: -1 waits for an event however long it takes.
inline int WaitMilliseconds(Wait wait) {
  if (!wait) return -1;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
  return static_cast<int>(
      std::clamp<long long>(ms, 1, static_cast<long long>(kLongestPauseSeconds) * 1000));
}

}  // namespace qvs
