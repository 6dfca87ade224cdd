#include "hosts/sdl/title_note.h"

#include <chrono>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

// The title's note lasts its few seconds, is put back once, and a second
// note starts its time afresh.
TEST(SdlTitleNote, GoesOnceAfterItsTime) {
  using C = TitleNote::Clock;
  TitleNote note;
  const C::time_point t0{};
  EXPECT_FALSE(note.UntilGone(t0));
  EXPECT_FALSE(note.Expire(t0 + std::chrono::hours(1)));
  note.Shown(t0);
  EXPECT_EQ(note.UntilGone(t0 + std::chrono::seconds(2)),
            TitleNote::kShownFor - std::chrono::seconds(2));
  EXPECT_FALSE(note.Expire(t0 + std::chrono::seconds(4)));
  note.Shown(t0 + std::chrono::seconds(4));
  EXPECT_FALSE(note.Expire(t0 + TitleNote::kShownFor));
  EXPECT_EQ(note.UntilGone(t0 + std::chrono::seconds(20)), C::duration::zero());
  EXPECT_TRUE(note.Expire(t0 + std::chrono::seconds(9)));
  EXPECT_FALSE(note.Expire(t0 + std::chrono::seconds(10)));
  EXPECT_FALSE(note.UntilGone(t0 + std::chrono::seconds(10)));
}

}  // namespace
}  // namespace qvs::test
