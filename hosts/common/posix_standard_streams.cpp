#include "hosts/common/standard_streams.h"

namespace qvs {

void UseBinaryStandardStreams() {}  // POSIX streams never translate

}  // namespace qvs
