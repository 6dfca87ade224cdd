// qvsedit-run: runs the program on a script of keys and mouse steps and
// reports how it ended and what the screen shows.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "hosts/common/standard_descriptors.h"
#include "hosts/script/script_host.h"

namespace {

constexpr const char* kUsage =
    "usage: qvsedit-run [--dir DIR] [--no-vga] [--no-backup] [--png FILE] SCRIPT  (SCRIPT - reads standard input)";

int BadOptions(const std::string& why) {
  std::cerr << "qvsedit-run: " << why << "\n" << kUsage << "\n";
  return 1;
}

std::optional<std::string> ReadAll(std::istream& in) {
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file, so none of them takes the number of a
  // closed standard descriptor.
  const qvs::StandardDescriptors standard = qvs::OpenClosedStandardDescriptors();
  if (!standard.usable) return 1;
  qvs::RunOptions options;
  std::optional<std::string> script_path;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--dir" || arg == "--png") {
      if (i + 1 >= argc) return BadOptions(std::string(arg) + " needs a value");
      if (arg == "--dir") {
        options.dir = argv[++i];
      } else {
        options.png = argv[++i];
      }
    } else if (arg == "--no-vga") {
      options.vga = false;
    } else if (arg == "--no-backup") {
      options.backup = false;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return BadOptions("unknown option " + std::string(arg));
    } else if (script_path) {
      return BadOptions("one script only");
    } else {
      script_path = std::string(arg);
    }
  }
  if (!script_path) return BadOptions("no script given");

  std::optional<std::string> text;
  if (*script_path == "-") {
    text = ReadAll(std::cin);
  } else {
    std::error_code ec;
    std::ifstream file(*script_path, std::ios::binary);
    if (file && !std::filesystem::is_directory(*script_path, ec)) text = ReadAll(file);
  }
  if (!text) {
    std::cerr << "qvsedit-run: cannot read script " << *script_path << "\n";
    return 1;
  }

  qvs::RunResult result = qvs::RunScript(*text, options);
  std::cout << result.report << std::flush;
  if (!result.error.empty()) std::cerr << result.error << "\n";
  // The report is what a caller runs us for; gone to /dev/null, it is lost.
  if (standard.was_closed[1]) {
    std::cerr << "qvsedit-run: standard output is closed; the report is lost\n";
    return 1;
  }
  return result.exit_status;
}
