// The window sleeps on its event queue whenever nothing falls due.
#include "hosts/sdl/sleep_policy.h"

namespace qvs {

extern const bool kWindowSleepsBetweenPolls = true;

}  // namespace qvs
