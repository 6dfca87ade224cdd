// The editing session's start.
#include "editor/editing_session.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "base/ends.h"

#include "support/input_queue_host.h"
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

// With no VGA in the adapter the session has to throw before it touches the file layer. The
// wrapper's empty log shows that no file call was made, and SAVE7.GAM must not have been created
// on disk either.
TEST(StartEditingSession, WithoutVgaFailsBeforeOpeningTheFile) {
  test::TempDir dir;
  test::InputQueueHost host;
  Pc pc(host, DisplayAdapter{/*has_vga=*/false});
  auto disk = MakeDirectoryFileLayer(dir.path());
  test::TestFileLayer files(*disk);
  NameTables names;

  EXPECT_THROW(RunEditingSession(pc, files, names), Failure);
  EXPECT_TRUE(files.log.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "SAVE7.GAM"));
}

}  // namespace
}  // namespace qvs::test
