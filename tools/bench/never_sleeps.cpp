// The benchmark's baseline: the same window, polling without ever
// sleeping, as a literal port of the program's polling loop would.
#include "hosts/sdl/sleep_policy.h"

namespace qvs {

extern const bool kWindowSleepsBetweenPolls = false;

}  // namespace qvs
