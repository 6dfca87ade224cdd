// qvsedit-sample, run as a process: the sample galaxy written once.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/sample_galaxy.h"
#include "savegame/save_image.h"

#include "savegame_fixture.h"
#include "support/system.h"

namespace qvs::test {
namespace {

int RunSampleTool(const std::filesystem::path& dir) {
  return test::RunTool(QVS_SAMPLE_TOOL, {dir});
}

TEST(QvseditSample, WritesTheSampleOnceAndNeverOverwrites) {
  test::TempDir dir;
  ASSERT_EQ(RunSampleTool(dir.path()), 0);
  EXPECT_EQ(SaveImage::FromFile(dir / "SAVE7.GAM").bytes(), MakeSampleSaveFile());

  SaveImage(4, 7).WriteTo(dir.path());
  EXPECT_EQ(RunSampleTool(dir.path()), 1);
  EXPECT_EQ(std::filesystem::file_size(dir / "SAVE7.GAM"), 4u);

  test::TempDir other;
  SaveImage(4, 'x').WriteTo(other.path(), "save7.gam");
  EXPECT_EQ(RunSampleTool(other.path()), 1) << "a save file under any case counts";
  // Nothing beside it, under any name; a file system that ignores case
  // would show a new SAVE7.GAM under the old name.
  EXPECT_EQ(test::EntryNames(other.path()), std::vector<std::string>{"save7.gam"});
  EXPECT_EQ(std::filesystem::file_size(other / "save7.gam"), 4u);
  EXPECT_EQ(RunSampleTool(other / "missing"), 1);
}

TEST(QvseditSample, WritesIntoAFolderOfAnyName) {
  test::TempDir dir;
  const std::filesystem::path folder = dir.path() / std::filesystem::path(u8"Spielstände ゲーム Ω");
  std::filesystem::create_directory(folder);
  ASSERT_EQ(RunSampleTool(folder), 0);
  EXPECT_EQ(SaveImage::FromFile(folder / "SAVE7.GAM").bytes(), MakeSampleSaveFile());
}

}  // namespace
}  // namespace qvs::test
