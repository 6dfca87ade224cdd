#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "os/standard_streams.h"

namespace qvs {

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void IgnoreBrokenPipes() {}


}  // namespace qvs
