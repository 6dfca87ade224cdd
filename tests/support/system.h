#pragma once
// The few system services the tests use that POSIX and Windows spell
// differently (tests/support/posix_system.cpp, win32_system.cpp).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qvs::test {

// A new, empty folder under the system's temporary folder, its name
// starting with `prefix` and unique to it; throws std::runtime_error when
// none can be made.
std::filesystem::path MakeFreshDirectory(const std::string& prefix);

// Sets the environment variable, or removes it for nullopt.
void PutEnvironment(const std::string& name, const std::optional<std::string>& value);

// Runs the program with the arguments, its output thrown away, and returns
// its exit status; -1 when it could not be started or did not exit by itself.
int RunTool(const std::filesystem::path& program,
            const std::vector<std::filesystem::path>& arguments);

// The system's words for refusing to put a file where a directory is, as
// a failure message ends with them.
std::string DirectoryInTheWayReason();

// The system's words for a file that is not there, as the missing-file
// end's reason ends with them.
std::string MissingFileReason();

}  // namespace qvs::test
