#include "os/standard_streams.h"

#include <csignal>

namespace qvs {

void UseBinaryStandardStreams() {}  // POSIX streams never translate

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace qvs
