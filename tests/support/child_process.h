#pragma once
// Runs a program of the build as a child process with its standard
// descriptors and limits set up as a test needs, and collects what it
// printed and how it ended.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qvs::test {

struct ChildSetup {
  enum class Stdout { Captured, Closed, DevFull, PipeWithNoReader };
  Stdout stdout_to = Stdout::Captured;
  std::optional<std::filesystem::path> stdin_from;   // else /dev/null
  std::optional<std::uint64_t> address_space_bytes;  // RLIMIT_AS
};

struct ChildEnd {
  int status = -1;  // exit status, or -1 when a signal ended it
  int signal = 0;
  std::string out, err;
};

ChildEnd RunChild(const std::vector<std::string>& argv, const ChildSetup& setup = {});

}  // namespace qvs::test
