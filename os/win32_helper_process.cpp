#include "os/helper_process.h"

namespace qvs {

// Windows draws its message boxes in the program's own process.
void HelperProcessesFollowTheProgram(bool) {}

}  // namespace qvs
