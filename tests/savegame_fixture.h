#pragma once
// What the savegame tests share: an editing session over a fresh folder,
// with a host that presses keys at chosen polls and a file layer that logs
// (and can break) every operation.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editing_session.h"
#include "savegame/file_layer.h"
#include "pc/host_stop.h"
#include "base/ends.h"

#include "support/input_queue_host.h"
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::test {

// An editing session over a temporary directory, its file operations
// logged.
class LoggedSessionTest : public ::testing::Test {
 protected:
  LoggedSessionTest() { host.keep_screens = true; }

  test::TempDir dir;
  test::InputQueueHost host;  // keys at chosen polls, the screen kept at each
  Pc pc{host};
  std::unique_ptr<FileLayer> disk = MakeDirectoryFileLayer(dir.path());
  test::TestFileLayer files{*disk};
  NameTables names;
  EditingSession session;
};

}  // namespace qvs::test
