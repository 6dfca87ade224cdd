#include "os/standard_streams.h"

namespace qvs {

void UseBinaryStandardStreams() {}  // POSIX streams never translate

}  // namespace qvs
