#include "os/standard_descriptors.h"

namespace qvs {

// A Windows program's standard handles are not numbers its files can take.
StandardDescriptors OpenClosedStandardDescriptors() { return {}; }

}  // namespace qvs
