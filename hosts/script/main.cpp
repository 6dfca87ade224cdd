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

#include "hosts/script/script_host.h"

namespace {

constexpr const char* kUsage =
    "usage: qvsedit-run [--dir DIR] [--no-vga] [--png FILE] SCRIPT  (SCRIPT - reads standard input)";
constexpr const char* kVersion = "qvsedit-run 1.0.0";

constexpr const char* kHelp =
    "\n"
    "Runs the QVSEDIT program without a window on a script of keys and mouse\n"
    "steps, in virtual time, and prints how it ended and the screen as text.\n"
    "The script language is described in qvsedit-run(6).\n"
    "\n"
    "  --dir DIR    the game folder (default: the current folder)\n"
    "  --no-vga     a PC without the VGA graphics screen\n"
    "  --png FILE   also write the final screen as a PNG picture\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status: 0 when the program ran (however it ended), 1 when the\n"
    "script, folder or picture could not be read or written, 2 for a wrong\n"
    "command line or a script it cannot understand.\n";

// A command line it cannot make sense of: status 2, like a script it
// cannot read.
int BadOptions(const std::string& why) {
  std::cerr << "qvsedit-run: " << why << "\n" << kUsage << "\n";
  return 2;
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
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << kUsage << "\n" << kHelp;
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << kVersion << "\n";
    return 0;
  }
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
  return result.exit_status;
}
