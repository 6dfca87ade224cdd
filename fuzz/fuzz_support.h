#pragma once
// Shared by the fuzz targets: a hard stop that libFuzzer reports as a crash
// with the input that caused it. Their scratch folder is the process's
// own, support/temp_dir.h's ProcessTempDir().
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qvs::fuzz {

[[noreturn]] inline void Fault(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

}  // namespace qvs::fuzz
