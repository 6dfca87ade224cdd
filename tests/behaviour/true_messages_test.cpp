// A failure around a save says what it left: a backup made though nothing
// was written, a journal that could not go again, a file restored though
// its journal stays.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/journal.h"
#include "hosts/script/script_host.h"

#include "editor_test_support.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

// The 2500 ms wait outlasts the reserve's two-second pause, so the Enter after it is not taken
// during the pause.
const std::string kReserve = "key 3\ntype 250\nkey Enter\nwait 2500\nkey Enter\nkey 5\n";

struct MessageCase {
  const char* what;
  // Called before the script runs, to plant the faults in the file layer the save will go through.
  std::function<void(TestFileLayer&)> arrange;
  std::string said;               // the end of the failure's line; @ is the save file's path
  // Compared as a whole and in order, so a stray file fails the case as much as a missing one.
  std::vector<std::string> left;  // the folder afterwards
};

const MessageCase kCases[] = {
    {"the backup's folder not synced",
     [](TestFileLayer& files) {
       files.OnOperation(FileOperation::Backup, [](const FileOp&) {
         // Thrown in place of a real copy, which is why the message speaks of SAVE7.BAK while the
         // folder expected below holds only SAVE7.GAM.
         throw BackupNotDurable(
             "SAVE7.BAK is a new whole copy of SAVE7.GAM, but its folder cannot be synced: "
             "Input/output error");
       });
     },
     "SAVE7.BAK is a new whole copy of SAVE7.GAM, but its folder cannot be synced: Input/output "
     "error; nothing written into @",
     {"SAVE7.GAM"}},
    {"the journal not written, nor removed again",
     [](TestFileLayer& files) {
       // Two faults are needed: the first makes the save give up, the second hits the removal that
       // follows, so SAVE7.JNL is left in the folder.
       files.FailNth(FileOperation::JournalWrite, 1);
       files.FailNth(FileOperation::JournalRemove, 1);
     },
     "injected fault: journal write; nothing written, but SAVE7.JNL stays (@: injected fault: "
     "journal removal; remove it by hand)",
     {"SAVE7.BAK", "SAVE7.GAM", "SAVE7.JNL"}},
    {"the folder takes no new file",
     [](TestFileLayer& files) { files.FailNth(FileOperation::JournalClaim, 1); },
     "injected fault: journal claim; nothing written",
     {"SAVE7.GAM"}},
};

TEST(TrueMessages, AFailureBeforeTheFirstPatchSaysWhatItLeft) {
  for (const MessageCase& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::vector<std::uint8_t> original = ImageOf(CornerStars()).bytes();
    WriteWholeFile((dir / "SAVE7.GAM").string(), original);
    auto disk = MakeDirectoryFileLayer(dir.path());
    TestFileLayer files(*disk);
    c.arrange(files);
    RunOptions options;
    options.dir = dir.path();
    options.files = &files;
    const RunResult result = RunScript(kReserve, options);
    EXPECT_EQ(result.end, RunEnd::Error);
    std::string said = c.said;
    // The path lies in a temporary folder known only at run time. Only the first @ is replaced, so
    // a case may hold one at most; the journal claim's has none.
    if (const auto at = said.find('@'); at != std::string::npos)
      said.replace(at, 1, (dir / "SAVE7.GAM").string());
    // Sizes are unsigned: with an error shorter than the expected ending, the subtraction below
    // would wrap round and substr would throw, so the test stops here first.
    ASSERT_GE(result.error.size(), said.size()) << result.error;
    EXPECT_EQ(result.error.substr(result.error.size() - said.size()), said);
    EXPECT_TRUE(ReadWholeFile((dir / "SAVE7.GAM").string()) == original);
    EXPECT_EQ(EntryNames(dir.path()), c.left);
  }
}

// Restored, but the journal cannot go (a folder the player may not write):
// the line says both.
TEST(TrueMessages, ARestoreWhoseJournalStaysSaysSo) {
  // A save cut off between its two patches: "ab" already stands at offset 2 over "23", while the
  // "x" meant for offset 4 has not been written and "45" is still there.
  TestFileLayer files(std::vector<std::uint8_t>{'0', '1', 'a', 'b', '4', '5'});
  files.journal =
      EncodeJournal(Journal{{'0', '1', '2', '3', '4', '5'}, {{2, {'a', 'b'}}, {4, {'x'}}}});
  files.FailNth(FileOperation::JournalRemove, 1);
  try {
    RecoverInterruptedSave(files);
    ADD_FAILURE() << "the journal's removal was to fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "SAVE7.GAM restored to the galaxy from before a save that was cut off (from "
              "SAVE7.JNL), but SAVE7.JNL: injected fault: journal removal; remove SAVE7.JNL by "
              "hand before saving again");
  }
  // The whole original is back, "23" in place of "ab", even though the call ended in a failure.
  EXPECT_EQ(files.contents, (std::vector<std::uint8_t>{'0', '1', '2', '3', '4', '5'}));
  EXPECT_TRUE(files.journal.has_value());
}

}  // namespace
}  // namespace qvs::test
