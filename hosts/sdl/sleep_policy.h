#pragma once
// How long the window sleeps on its event queue: until the earliest of
// the things that fall due, or until an event when nothing does.
#include <algorithm>
#include <chrono>
#include <optional>

#include "hosts/common/frame_pacer.h"

namespace qvs {

// Whether the window sleeps on its event queue when nothing is due. The
// window's own is hosts/sdl/window_sleeps.cpp; the benchmark's baseline
// links one that never sleeps (tools/bench/never_sleeps.cpp), as a literal
// port of the polling loop would be.
extern const bool kWindowSleepsBetweenPolls;

// A pause longer than a day is no pause the program makes; the cap keeps
// the deadline arithmetic in range.
inline constexpr double kLongestPause = 86400.0;

using Wait = std::optional<FramePacer::Clock::duration>;  // nothing: until an event

inline Wait Earliest(Wait a, Wait b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// For SDL_WaitEventTimeout: -1 waits for an event however long it takes.
inline int WaitMilliseconds(Wait wait) {
  if (!wait) return -1;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
  return static_cast<int>(
      std::clamp<long long>(ms, 1, static_cast<long long>(kLongestPause) * 1000));
}

}  // namespace qvs
