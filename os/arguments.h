#pragma once
// The command line as UTF-8, whatever the system's code page, and paths
// made from such text: a folder named in any script works on Windows too,
// where argv holds only what the ANSI code page can spell.
#include <filesystem>
#include <string>
#include <vector>

namespace qvs {

// The arguments after the program's name.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

std::filesystem::path PathFromUtf8(const std::string& text);

}  // namespace qvs
