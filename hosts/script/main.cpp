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
#include <vector>

#include "hosts/common/arguments.h"
#include "hosts/common/standard_streams.h"
#include "hosts/script/script_host.h"

namespace {

constexpr const char* kUsage =
    "usage: qvsedit-run [--dir DIR] [--no-vga] [--png FILE] SCRIPT  (SCRIPT - reads standard input)";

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
  qvs::RunOptions options;
  std::optional<std::string> script_path;
  qvs::UseBinaryStandardStreams();
  const std::vector<std::string> args = qvs::Utf8Arguments(argc, argv);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--dir" || arg == "--png") {
      if (i + 1 >= args.size()) return BadOptions(std::string(arg) + " needs a value");
      if (arg == "--dir") {
        options.dir = qvs::PathFromUtf8(args[++i]);
      } else {
        options.png = qvs::PathFromUtf8(args[++i]);
      }
    } else if (arg == "--no-vga") {
      options.vga = false;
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
    const std::filesystem::path path = qvs::PathFromUtf8(*script_path);
    std::ifstream file(path, std::ios::binary);
    if (file && !std::filesystem::is_directory(path, ec)) text = ReadAll(file);
  }
  if (!text) {
    std::cerr << "qvsedit-run: cannot read script " << *script_path << "\n";
    return 1;
  }

  qvs::RunResult result = qvs::RunScript(*text, options);
  std::cout << result.report << std::flush;
  if (!result.error.empty()) std::cerr << result.error << "\n";
  return result.exit_status;
}
