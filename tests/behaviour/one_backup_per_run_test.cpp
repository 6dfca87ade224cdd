// Within one run of the program SAVE7.BAK is made once, before the run's
// first write, and kept: however often the reserve runs, it holds the
// galaxy from before the run. A write that changes no byte writes nothing.
// A journal that turns up while the menu waits (a folder dropped there, or
// another run cut off meanwhile) is settled before the file is opened.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/guarded_write.h"
#include "savegame/journal.h"
#include "savegame/layout.h"
#include "hosts/script/script_host.h"

#include "editor_test_support.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

std::string Reserve(const std::string& typed) {
  return "key 3\n" + (typed.empty() ? std::string() : "type " + typed + "\n") +
         "key Enter\nwait 2500\nkey Enter\n";
}

std::int32_t ReserveIn(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | bytes[static_cast<std::size_t>(layout::kPlanetaryReserve + i)];
  return static_cast<std::int32_t>(value);
}

long Count(const TestFileLayer& files, FileOperation kind) {
  const std::vector<FileOperation> kinds = files.Kinds();
  return std::count(kinds.begin(), kinds.end(), kind);
}

class OneBackupPerRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = ImageOf(CornerStars()).bytes();
    WriteWholeFile(Path("SAVE7.GAM"), original_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  RunResult Run(const std::string& script) {
    RunOptions options;
    options.dir = dir_.path();
    options.files = &files_;
    return RunScript(script, options);
  }

  TempDir dir_;
  std::unique_ptr<FileLayer> disk_ = MakeDirectoryFileLayer(dir_.path());
  TestFileLayer files_{*disk_};
  std::vector<std::uint8_t> original_;
};

TEST_F(OneBackupPerRunTest, TheReserveRunAgainKeepsTheFirstBackupAndAddingNothingWritesNothing) {
  const std::int32_t before = ReserveIn(original_);
  const RunResult result =
      Run(Reserve("-50000") + Reserve("") + Reserve("abc") + Reserve("100") + "key 5\n");
  ASSERT_EQ(result.end, RunEnd::Quit) << result.error;
  EXPECT_EQ(ReserveIn(ReadWholeFile(Path("SAVE7.GAM"))), before - 50000 + 100);
  // The galaxy from before the run, not the first pass's result.
  EXPECT_TRUE(ReadWholeFile(Path("SAVE7.BAK")) == original_);
  EXPECT_EQ(Count(files_, FileOperation::Backup), 1);
  // The empty entry and "abc" add nothing: no journal, no write.
  EXPECT_EQ(Count(files_, FileOperation::JournalWrite), 2);
  EXPECT_EQ(Count(files_, FileOperation::Write), 2);
}

TEST_F(OneBackupPerRunTest, AReserveAddingNothingLeavesTheFolderAsItWas) {
  const RunResult result = Run(Reserve("") + Reserve("0") + "key 5\n");
  ASSERT_EQ(result.end, RunEnd::Quit) << result.error;
  EXPECT_TRUE(ReadWholeFile(Path("SAVE7.GAM")) == original_);
  EXPECT_EQ(EntryNames(dir_.path()), std::vector<std::string>{"SAVE7.GAM"});
  EXPECT_EQ(Count(files_, FileOperation::JournalClaim), 0);
}

TEST_F(OneBackupPerRunTest, AJournalLeftWhileTheMenuWaitedIsSettledBeforeTheFileOpens) {
  // Another run, cut off half way through its own reserve write, while
  // this one's menu waited.
  std::vector<std::uint8_t> half = original_;
  half[layout::kPlanetaryReserve] ^= 0x10;
  const Journal cut_off{
      original_,
      {{layout::kPlanetaryReserve, {half[layout::kPlanetaryReserve], 0x22, 0x33, 0x44}}}};
  int looks = 0;
  files_.OnOperation(FileOperation::JournalLock, [&](const FileOp&) {
    if (++looks != 2) return;  // the first is the start's
    WriteWholeFile(Path("SAVE7.GAM"), half);
    WriteWholeFile(Path("SAVE7.JNL"), EncodeJournal(cut_off));
  });
  const RunResult result = Run(Reserve("100") + "key 5\n");
  ASSERT_EQ(result.end, RunEnd::Quit) << result.error;
  EXPECT_EQ(result.error, "qvsedit-run: " + Path("SAVE7.GAM") +
                              " restored to the galaxy from before a save that was cut off (from "
                              "SAVE7.JNL)");
  EXPECT_TRUE(ReadWholeFile(Path("SAVE7.BAK")) == original_);
  EXPECT_EQ(ReserveIn(ReadWholeFile(Path("SAVE7.GAM"))), ReserveIn(original_) + 100);
  EXPECT_FALSE(std::filesystem::exists(Path("SAVE7.JNL")));
}

}  // namespace
}  // namespace qvs::test
