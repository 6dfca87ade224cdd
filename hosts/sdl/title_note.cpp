/*
 * Times a title note by one optional deadline, which Shown sets and Expire clears.
 */
#include "hosts/sdl/title_note.h"

#include <algorithm>

namespace qvs {

std::optional<TitleNote::Clock::duration> TitleNote::UntilGone(Clock::time_point now) const {
  if (!until_) return std::nullopt;
  // Zero, not a negative wait, once the deadline has passed.
  return std::max(Clock::duration::zero(), *until_ - now);
}

bool TitleNote::Expire(Clock::time_point now) {
  if (!until_ || now < *until_) return false;
  until_.reset();
  return true;
}

}  // namespace qvs
