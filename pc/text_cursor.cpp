#include "pc/text_cursor.h"

namespace qvs {

namespace {

constexpr int kHalfPeriod = CursorBlink::kPeriodFrames / 2;

// Frames since the start, counted in whole frames; before the start is 0.
long long FramesAt(CursorBlink::Clock::duration since) {
  if (since.count() < 0) return 0;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() *
         CursorBlink::kFramesPerSecond / 1'000'000'000;
}

}  // namespace

std::optional<TextCursor> HardwareCursor(const Pc& pc) {
  if (pc.mode != ScreenMode::Text) return std::nullopt;
  int row = pc.text.Row(), col = pc.text.Col();
  return TextCursor{row, col, pc.text.Cell(row, col).colour & 15};
}

bool CursorBlink::On(Clock::time_point now) const {
  return FramesAt(now - start_) % kPeriodFrames < kHalfPeriod;
}

CursorBlink::Clock::duration CursorBlink::UntilChange(Clock::time_point now) const {
  long long next_frame = (FramesAt(now - start_) / kHalfPeriod + 1) * kHalfPeriod;
  // The first instant of that frame, rounded up so it is reached.
  auto at = std::chrono::nanoseconds((next_frame * 1'000'000'000 + kFramesPerSecond - 1) /
                                     kFramesPerSecond);
  auto until = start_ + std::chrono::duration_cast<Clock::duration>(at) - now;
  return until > Clock::duration::zero() ? until : Clock::duration(1);
}

}  // namespace qvs
