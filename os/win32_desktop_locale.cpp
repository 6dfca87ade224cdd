#include "os/desktop_locale.h"

namespace qvs {

// Windows takes UTF-8 titles whatever the locale.
void UseUtf8CharacterSet() {}

}  // namespace qvs
