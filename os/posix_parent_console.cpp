#include "os/parent_console.h"

namespace qvs {

void UseParentConsole() {}  // the terminal's descriptors are inherited

}  // namespace qvs
