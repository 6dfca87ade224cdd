// The journal of a save and what a start does with one: a save cut off
// part way is put back, a whole file is left alone, and a file someone
// else wrote since is not touched.
#include "savegame/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "hosts/script/script_host.h"
#include "savegame/layout.h"
#include "savegame/save_image.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

using test::FileOperation;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

const Journal kJournal{Bytes("0123456789"), {{2, Bytes("ab")}, {6, Bytes("xyz")}}};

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
  }
}

TEST(RecoverInterruptedSave, NoJournalNoWork) {
  test::TestFileLayer files(Bytes("0123456789"));
  EXPECT_EQ(RecoverInterruptedSave(files), std::nullopt);
  EXPECT_EQ(files.Kinds(), std::vector<FileOperation>{FileOperation::JournalRead});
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
