// The journal of a save and what a start does with one: a save cut off
// part way is put back, a whole file is left alone, and a file someone
// else wrote since is not touched.
#include "savegame/journal.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/layout.h"
#include "savegame/save_image.h"
#include "hosts/script/script_host.h"

#include "editor_test_support.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

using test::FileOperation;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

const Journal kJournal{Bytes("0123456789"), {{2, Bytes("ab")}, {6, Bytes("xyz")}}};

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// kJournal with one byte changed: as long as it says, failing its check.
std::string Damaged() {
  std::vector<std::uint8_t> bytes = EncodeJournal(kJournal);
  bytes[18 + 8 + 3] ^= 0x01;  // a byte of the file as it was
  return AsText(bytes);
}

const std::string kUnknown =
    "the state of SAVE7.GAM is unknown, nothing restored: SAVE7.BAK holds the galaxy from before "
    "the last save made with a backup, SAVE7.JNL is kept as it is; check the game, then remove "
    "SAVE7.JNL to go on";

TEST(Journal, ReadsBackAsWrittenAndRefusesAnyCutOrChangedOne) {
  const std::vector<std::uint8_t> whole = EncodeJournal(kJournal);
  EXPECT_EQ(DecodeJournal(whole), kJournal);
  EXPECT_EQ(DecodeJournal(EncodeJournal(Journal{})), Journal{});
  // Cut off at every length, as a crash while it was written leaves it.
  for (std::size_t n = 0; n < whole.size(); ++n)
    EXPECT_EQ(DecodeJournal(std::span(whole).first(n)), std::nullopt) << n << " bytes";
  for (std::size_t i = 0; i < whole.size(); ++i) {
    std::vector<std::uint8_t> changed = whole;
    changed[i] ^= 0x20;
    EXPECT_EQ(DecodeJournal(changed), std::nullopt) << "byte " << i;
  }
}

struct StartCase {
  const char* what;
  std::optional<std::string> file;     // SAVE7.GAM at the start; nothing: none
  std::optional<std::string> journal;  // the journal's bytes, raw; nothing: whole kJournal
  std::string file_after;              // "" when there is none
  bool journal_stays;
  std::string said;  // the note, or the failure with "!" in front
};

const StartCase kStarts[] = {
    {"before the first write",
     "0123456789",
     {},
     "0123456789",
     false,
     "SAVE7.GAM: a save was cut off before it wrote anything; the file is as it was"},
    {"after the last write",
     "01ab45xyz9",
     {},
     "01ab45xyz9",
     false,
     "SAVE7.GAM: a save was cut off after its last write; the file is whole, as saved"},
    {"after the first patch",
     "01ab456789",
     {},
     "0123456789",
     false,
     "SAVE7.GAM restored to the galaxy from before a save that was cut off (from SAVE7.JNL)"},
    {"inside the second patch",
     "01ab45x789",
     {},
     "0123456789",
     false,
     "SAVE7.GAM restored to the galaxy from before a save that was cut off (from SAVE7.JNL)"},
    {"the game saved since",
     "01ab4Gxyz9",
     {},
     "01ab4Gxyz9",
     true,
     "!SAVE7.GAM was written since a save was cut off; nothing restored (SAVE7.JNL holds the "
     "galaxy from "
     "before that save; remove it to go on)"},
    {"a file of another length",
     "0123456789!",
     {},
     "0123456789!",
     true,
     "!SAVE7.GAM was written since a save was cut off; nothing restored (SAVE7.JNL holds the "
     "galaxy from "
     "before that save; remove it to go on)"},
    {"a journal cut off", "0123456789", "QVSEDIT JOURNAL 1\n\x0a", "0123456789", false,
     "SAVE7.JNL: an unfinished journal of a save that wrote nothing; removed"},
    {"a journal damaged at its full length", "01ab456789", Damaged(), "01ab456789", true,
     "!SAVE7.JNL is damaged (it fails its check); " + kUnknown},
    {"a file by the journal's name that is none", "0123456789", "not a journal, but long enough",
     "0123456789", true, "!SAVE7.JNL is damaged (it fails its check); " + kUnknown},
    {"a journal longer than any of this file's", "0123456789",
     AsText(EncodeJournal(Journal{std::vector<std::uint8_t>(5000, 'x'), {}})), "0123456789", true,
     "!SAVE7.JNL is damaged (longer than any journal of SAVE7.GAM); " + kUnknown},
    {"a journal writing past the file's end", "0123456789",
     AsText(EncodeJournal(Journal{Bytes("0123456789"), {{8, Bytes("xyz")}}})), "0123456789", true,
     "!SAVE7.JNL is damaged (its writes reach past the end of SAVE7.GAM); " + kUnknown},
    {"no save file",
     std::nullopt,
     {},
     "",
     true,
     "!SAVE7.GAM is gone; SAVE7.JNL holds the galaxy from before a save that was cut off; nothing "
     "restored"},
};

TEST(RecoverInterruptedSave, SettlesEachStateASaveCanBeCutOffIn) {
  for (const StartCase& c : kStarts) {
    SCOPED_TRACE(c.what);
    test::TestFileLayer files;
    files.missing = !c.file.has_value();
    if (c.file) files.contents = Bytes(*c.file);
    files.journal = c.journal ? Bytes(*c.journal) : EncodeJournal(kJournal);
    std::string said;
    try {
      said = RecoverInterruptedSave(files).value_or("(nothing)");
    } catch (const Failure& failure) {
      said = std::string("!") + failure.what();
    }
    EXPECT_EQ(said, c.said);
    if (c.file) {
      EXPECT_EQ(files.contents, Bytes(c.file_after));
    }
    EXPECT_EQ(files.journal.has_value(), c.journal_stays);
    // Whatever the journal's removal says must hold after a power cut: the
    // file and its folder reach the disk first.
    if (!c.journal_stays) {
      const std::vector<FileOperation> kinds = files.Kinds();
      const auto removal = std::find(kinds.begin(), kinds.end(), FileOperation::JournalRemove);
      const auto flush = std::find(kinds.begin(), kinds.end(), FileOperation::Flush);
      const auto folder = std::find(kinds.begin(), kinds.end(), FileOperation::FolderFlush);
      EXPECT_LT(flush, removal);
      EXPECT_LT(folder, removal);
      if (c.file_after != *c.file) {
        const auto write = std::find(kinds.begin(), kinds.end(), FileOperation::Write);
        EXPECT_LT(write, flush);
      }
    }
  }
}

// A journal whose lock another open holds belongs to a save still running:
// a start leaves it, and the file, alone. A name that leads nowhere is
// named as such.
TEST(RecoverInterruptedSave, LeavesARunningSavesJournalAloneAndNamesADanglingLink) {
  test::TestFileLayer running(Bytes("01ab456789"));
  running.journal = EncodeJournal(kJournal);
  running.journal_held = true;
  EXPECT_EQ(RecoverInterruptedSave(running), std::nullopt);
  EXPECT_EQ(running.contents, Bytes("01ab456789"));
  EXPECT_TRUE(running.journal.has_value());
  EXPECT_EQ(running.Kinds(), std::vector<FileOperation>{FileOperation::JournalLock});

  test::TestFileLayer dangling(Bytes("0123456789"));
  dangling.journal_dangling = true;
  EXPECT_EQ(RecoverInterruptedSave(dangling),
            "SAVE7.JNL: a symbolic link to a file that does not exist; no save can be made until "
            "it is removed");
}

// The same on the disk, with the lock a second open of the journal holds.
TEST(RecoverInterruptedSave, TheLockOfAnotherOpenOfTheJournalKeepsItsSaveRunning) {
  test::TempDir dir;
  test::WriteWholeFile((dir / "SAVE7.GAM").string(), Bytes("0123456789"));
  auto saving = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  ASSERT_EQ(saving->ClaimJournal(), JournalLook::None);
  saving->FillJournal(EncodeJournal(kJournal));
  const std::array<std::uint8_t, 2> ab = {'a', 'b'};
  saving->WriteAt(2, ab);  // half way through the save

  auto second = MakeDirectoryFileLayer(dir.path());
  EXPECT_EQ(RecoverInterruptedSave(*second), std::nullopt);
  EXPECT_EQ(test::ReadWholeFile((dir / "SAVE7.GAM").string()), Bytes("01ab456789"));
  EXPECT_TRUE(std::filesystem::exists(dir / "SAVE7.JNL"));
  auto other = second->OpenSaveFile();
  EXPECT_EQ(other->LookAtJournal(), JournalLook::HeldByASave);
  EXPECT_EQ(other->ClaimJournal(), JournalLook::HeldByASave);
  EXPECT_EQ(JournalInTheWay(JournalLook::HeldByASave, "SAVE7.GAM"),
            "another QVSEDIT is saving this galaxy (SAVE7.JNL is its journal); nothing written");

  // Cut off there (the lock goes with it): the next start puts it back.
  saving->Close();
  EXPECT_EQ(RecoverInterruptedSave(*second),
            (dir / "SAVE7.GAM").string() +
                " restored to the galaxy from before a save that was cut off (from SAVE7.JNL)");
  EXPECT_EQ(test::ReadWholeFile((dir / "SAVE7.GAM").string()), Bytes("0123456789"));
  EXPECT_FALSE(std::filesystem::exists(dir / "SAVE7.JNL"));
}

TEST(RecoverInterruptedSave, NoJournalNoWork) {
  test::TestFileLayer files(Bytes("0123456789"));
  EXPECT_EQ(RecoverInterruptedSave(files), std::nullopt);
  EXPECT_EQ(files.Kinds(), std::vector<FileOperation>{FileOperation::JournalLock});
}

// A save that failed part way, then the next run: the file is put back
// before the menu, and a later save backs up the whole file, not the
// half-saved one.
TEST(RecoverInterruptedSave, TheNextRunPutsAHalfSavedFileBackBeforeAnythingElse) {
  test::TempDir dir;
  std::vector<test::StarSpec> stars = test::CornerStars();
  for (int xy : {100, 200}) {
    test::StarSpec s;
    s.x = xy, s.y = xy, s.name = "Star", s.owner = 0;
    stars.push_back(s);
  }
  test::ImageOf(stars).WriteTo(dir.path());
  const std::string path = (dir / "SAVE7.GAM").string();
  const auto original = test::ReadWholeFile(path);
  auto disk = MakeDirectoryFileLayer(dir.path());

  // Two stars get a new size through the panel; the second write fails.
  test::TestFileLayer failing(*disk);
  failing.FailNth(FileOperation::Write, 2);
  RunOptions options;
  options.dir = dir.path();
  options.files = &failing;
  const std::string script =
      "key 2\nclick 100 100 left\nclick 560 56 left\ntype 77\nkey Enter\n"
      "click 200 200 left\nclick 560 56 left\ntype 66\nkey Enter\nkey S\nkey x\n";
  const RunResult failed = RunScript(script, options);
  ASSERT_EQ(failed.end, RunEnd::Error) << failed.error;
  ASSERT_NE(test::ReadWholeFile(path), original) << "the first star was to be written";
  ASSERT_TRUE(std::filesystem::exists(dir / "SAVE7.JNL"));

  RunOptions next;
  next.dir = dir.path();
  const RunResult restored = RunScript("key 5\n", next);
  EXPECT_EQ(restored.end, RunEnd::Quit);
  EXPECT_EQ(restored.error,
            "qvsedit-run: " + path +
                " restored to the galaxy from before a save that was cut off (from SAVE7.JNL)");
  EXPECT_EQ(test::ReadWholeFile(path), original);
  EXPECT_FALSE(std::filesystem::exists(dir / "SAVE7.JNL"));
  EXPECT_EQ(test::ReadWholeFile((dir / "SAVE7.BAK").string()), original);
}

}  // namespace
}  // namespace qvs::test
