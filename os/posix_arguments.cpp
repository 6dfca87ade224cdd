#include "os/arguments.h"

namespace qvs {

// The bytes as given; a UTF-8 system gives UTF-8.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace qvs
