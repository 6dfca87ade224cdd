// qvs-slow-save DIR SCRIPT DELAY_MS: runs SCRIPT in DIR as qvsedit-run
// does, with the save file's backup, every write and the flush each made
// DELAY_MS slower through the test file layer, as on a slow or
// busy disk. Prints "saving" once the save's first step begins, so a test
// can send a signal into the middle of it.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "hosts/script/script_host.h"

#include "support/test_file_layer.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: qvs-slow-save DIR SCRIPT DELAY_MS\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  std::ostringstream script;
  script << in.rdbuf();
  if (!in) {
    std::cerr << "qvs-slow-save: cannot read " << argv[2] << "\n";
    return 2;
  }
  const auto delay = std::chrono::milliseconds(std::stoi(argv[3]));

  auto disk = qvs::MakeDirectoryFileLayer(argv[1]);
  qvs::test::TestFileLayer slow(*disk);
  slow.OnAnyOperation([delay](const qvs::test::FileOp& op) {
    using qvs::test::FileOperation;
    if (op.kind == FileOperation::NameCheck) std::cout << "saving" << std::endl;
    if (op.kind == FileOperation::Backup || op.kind == FileOperation::Write ||
        op.kind == FileOperation::Flush)
      std::this_thread::sleep_for(delay);
  });
  qvs::RunOptions options;
  options.dir = argv[1];
  options.files = &slow;
  options.tell_stop_after_save = true;
  const qvs::RunResult result = qvs::RunScript(script.str(), options);
  std::cout << result.report << std::flush;
  if (!result.error.empty()) std::cerr << result.error << "\n";
  return result.exit_status;
}
