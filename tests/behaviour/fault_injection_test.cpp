// Every file operation of a whole run made to fail in turn, through the
// test file layer: the program must end in ErrorExit, the file keep its
// length, the stars written before the fault be whole, the stars after it
// untouched, and nothing else change.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/layout.h"

#include "editor_test_support.h"
#include "support/golden.h"
#include "support/map_geometry.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

using test::FileOperation;
using test::StarSpec;
using test::TestFileLayer;

std::string Click(int x, int y, std::string_view button = "left") {
  return "click " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(button) + "\n";
}
std::string ClickRow(int row) { return Click(560, RowY(row)); }

// Two corner stars fix the scale at 1, so a star's galaxy point is its
// pixel. Stars 3 to 6 are edited in a session, each with another editor.
std::vector<StarSpec> Galaxy() {
  std::vector<StarSpec> stars = test::CornerStars();
  const int places[][2] = {{100, 100}, {200, 150}, {300, 300}, {400, 200}, {250, 400}};
  for (const auto& p : places) {
    StarSpec s;
    s.x = p[0], s.y = p[1], s.name = "Star" + std::to_string(stars.size() + 1), s.owner = 0;
    stars.push_back(s);
  }
  return stars;
}
constexpr int kEditedStars[] = {3, 4, 5, 6};

const std::string kSession =
    "key 2\n" + Click(100, 100) + ClickRow(4) + "type 150\nkey Enter\n" +  // star 3: size
    Click(200, 150) + ClickRow(2) + "type Nova\nkey Enter\n" +             // star 4: name
    Click(300, 300) + ClickRow(6) + ClickRow(5) +                          // star 5: environment
    Click(400, 200, "right") + Click(350, 420) +                           // star 6: moved
    "key S\nkey x\n";

const std::string kReserveSession = "key 3\ntype 250\nkey Enter\nwait 2500\nkey Enter\nkey 5\n";

class FaultInjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = test::ImageOf(Galaxy()).bytes();
    Reset();
  }
  // A failed run leaves its journal for the next start; each run here
  // starts from the untouched file alone.
  void Reset() {
    test::WriteWholeFile(path(), original_);
    std::filesystem::remove(dir_ / "SAVE7.JNL");
  }
  std::string path() const { return (dir_ / "SAVE7.GAM").string(); }
  std::vector<std::uint8_t> OnDisk() const { return test::ReadWholeFile(path()); }

  RunResult Run(const std::string& script, TestFileLayer& faulty) {
    RunOptions options;
    options.dir = dir_.path();
    options.files = &faulty;
    return RunScript(script, options);
  }
  // A run with nothing failing: its operations and the file it leaves.
  std::vector<FileOperation> Reference(const std::string& script,
                                       std::vector<std::uint8_t>& saved) {
    Reset();
    TestFileLayer faulty(*disk_);
    const RunResult result = Run(script, faulty);
    EXPECT_EQ(result.end, RunEnd::Quit) << result.report;
    saved = OnDisk();
    Reset();
    return faulty.Kinds();
  }

  static bool EndsInErrorExit(const RunResult& result) {
    return result.end == RunEnd::Error && result.mode == ScreenMode::Text &&
           test::MatchesGoldenText(test::LinesOf(result.text), "error_exit");
  }

  test::TempDir dir_;
  std::unique_ptr<FileLayer> disk_ = MakeDirectoryFileLayer(dir_.path());
  std::vector<std::uint8_t> original_;
};

// The file as it must stand when the stars of `whole` are written and
// `partial` bytes of star `cut` (if any) made it to the disk.
std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& original,
                                   const std::vector<std::uint8_t>& saved,
                                   const std::vector<int>& whole, int cut = 0,
                                   std::size_t partial = 0) {
  std::vector<std::uint8_t> expected = original;
  auto copy = [&](int star, std::size_t bytes) {
    const auto at = static_cast<std::size_t>(layout::StarRecordOffset(star));
    std::copy_n(saved.begin() + static_cast<std::ptrdiff_t>(at), bytes,
                expected.begin() + static_cast<std::ptrdiff_t>(at));
  };
  for (int star : whole) copy(star, layout::kStarBufferSize);
  if (cut > 0) copy(cut, partial);
  return expected;
}

std::string FirstDifference(const std::vector<std::uint8_t>& want,
                            const std::vector<std::uint8_t>& got) {
  if (want.size() != got.size()) return "length " + std::to_string(got.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    if (want[i] != got[i]) return "byte " + std::to_string(i);
  return "none";
}

TEST_F(FaultInjectionTest, EveryOperationOfAnEditingSessionFailingEndsInErrorExitLosingNothing) {
  std::vector<std::uint8_t> saved;
  const std::vector<FileOperation> ops = Reference(kSession, saved);

  // The reference session writes exactly the four edited stars, in order.
  std::vector<int> write_ops;  // 1-based operation numbers
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (ops[i] == FileOperation::Write) write_ops.push_back(static_cast<int>(i) + 1);
  ASSERT_EQ(write_ops.size(), std::size(kEditedStars));
  test::AllowedChanges edited;
  edited.stars = {std::begin(kEditedStars), std::end(kEditedStars)};
  ASSERT_EQ(test::UnexpectedChange(original_, saved, edited), std::nullopt);
  SaveImage after(0);
  after.bytes() = saved;
  EXPECT_EQ(after.StarFieldValue(3, StarField::PlanetSize), 150);
  EXPECT_EQ(std::string(saved.begin() + layout::StarRecordOffset(4),
                        saved.begin() + layout::StarRecordOffset(4) + 5),
            std::string("Nova\0", 5));
  EXPECT_EQ(after.StarFieldValue(5, StarField::Environment), 1);
  EXPECT_EQ(after.StarFieldValue(6, StarField::StarX), 350);
  EXPECT_EQ(after.StarFieldValue(6, StarField::StarY), 420);

  for (int k = 1; k <= static_cast<int>(ops.size()); ++k) {
    SCOPED_TRACE("operation " + std::to_string(k) + " (" + test::FileOperationName(ops[k - 1]) +
                 ") fails");
    Reset();
    TestFileLayer faulty(*disk_);
    faulty.FailOperation(k);
    const RunResult result = Run(kSession, faulty);
    EXPECT_TRUE(faulty.Failed());
    EXPECT_TRUE(EndsInErrorExit(result)) << result.report;

    std::vector<int> whole;
    for (std::size_t w = 0; w < write_ops.size(); ++w)
      if (write_ops[w] < k) whole.push_back(kEditedStars[w]);
    const auto expected = Expected(original_, saved, whole);
    const auto got = OnDisk();
    EXPECT_EQ(got.size(), original_.size());
    EXPECT_TRUE(got == expected) << "first unexpected byte: " << FirstDifference(expected, got);
  }
}

TEST_F(FaultInjectionTest, AWriteThatStopsShortLeavesThatStarCutAndTheNextOnesUntouched) {
  std::vector<std::uint8_t> saved;
  const std::vector<FileOperation> ops = Reference(kSession, saved);
  int w = 0;
  for (int k = 1; k <= static_cast<int>(ops.size()); ++k) {
    if (ops[k - 1] != FileOperation::Write) continue;
    for (std::size_t part : {std::size_t{1}, std::size_t{40}, std::size_t{111}}) {
      SCOPED_TRACE("write of star " + std::to_string(kEditedStars[w]) + " stops after " +
                   std::to_string(part) + " bytes");
      Reset();
      TestFileLayer faulty(*disk_);
      faulty.ShortWriteAt(k, part);
      const RunResult result = Run(kSession, faulty);
      EXPECT_TRUE(EndsInErrorExit(result)) << result.report;
      const std::vector<int> whole(std::begin(kEditedStars), std::begin(kEditedStars) + w);
      const auto expected = Expected(original_, saved, whole, kEditedStars[w], part);
      const auto got = OnDisk();
      EXPECT_TRUE(got == expected) << "first unexpected byte: " << FirstDifference(expected, got);
    }
    ++w;
  }
  EXPECT_EQ(w, 4);
}

TEST_F(FaultInjectionTest, EveryOperationOfTheReserveToolFailingEndsInErrorExit) {
  std::vector<std::uint8_t> saved;
  const std::vector<FileOperation> ops = Reference(kReserveSession, saved);
  test::AllowedChanges reserve_only;
  reserve_only.reserve = true;
  ASSERT_EQ(test::UnexpectedChange(original_, saved, reserve_only), std::nullopt);
  ASSERT_NE(saved, original_);

  bool written = false;
  for (int k = 1; k <= static_cast<int>(ops.size()); ++k) {
    SCOPED_TRACE("operation " + std::to_string(k) + " (" + test::FileOperationName(ops[k - 1]) +
                 ") fails");
    Reset();
    TestFileLayer faulty(*disk_);
    faulty.FailOperation(k);
    const RunResult result = Run(kReserveSession, faulty);
    EXPECT_TRUE(EndsInErrorExit(result)) << result.report;
    // Before the write the file keeps its old amount; a failing flush or
    // close comes after the new amount is in place.
    EXPECT_TRUE(OnDisk() == (written ? saved : original_));
    if (ops[k - 1] == FileOperation::Write) written = true;
  }
  EXPECT_TRUE(written);
}

TEST_F(FaultInjectionTest, AReserveWriteThatStopsShortChangesOnlyTheReserveBytes) {
  std::vector<std::uint8_t> saved;
  const std::vector<FileOperation> ops = Reference(kReserveSession, saved);
  const auto write = std::find(ops.begin(), ops.end(), FileOperation::Write);
  ASSERT_NE(write, ops.end());
  TestFileLayer faulty(*disk_);
  faulty.ShortWriteAt(static_cast<int>(write - ops.begin()) + 1, 2);
  const RunResult result = Run(kReserveSession, faulty);
  EXPECT_TRUE(EndsInErrorExit(result)) << result.report;
  std::vector<std::uint8_t> expected = original_;
  for (std::int64_t i = 0; i < 2; ++i)
    expected[static_cast<std::size_t>(layout::kPlanetaryReserve + i)] =
        saved[static_cast<std::size_t>(layout::kPlanetaryReserve + i)];
  EXPECT_TRUE(OnDisk() == expected);
}

// A write failing after the first byte may have reached the file tells the
// player what is left where; one failing before it says nothing written.
TEST_F(FaultInjectionTest, AFailureAfterTheFirstWriteSaysWhatIsPartlySavedAndWhereTheOldGalaxyIs) {
  struct Case {
    const char* what;
    const std::string* script;
    bool backup;
    FileOperation fails;
    int nth;
    std::string said;  // at the end of standard error's line
  };
  const std::string kept =
      "; SAVE7.GAM is only partly saved, SAVE7.BAK holds the galaxy from before the save; "
      "the next start puts it back from SAVE7.JNL";
  const std::string none =
      "; SAVE7.GAM is only partly saved, with --no-backup no SAVE7.BAK holds the galaxy from "
      "before the save; "
      "the next start puts it back from SAVE7.JNL";
  const Case cases[] = {
      {"third star", &kSession, true, FileOperation::Write, 3, ": injected fault: write" + kept},
      {"first star, no backup", &kSession, false, FileOperation::Write, 1,
       ": injected fault: write" + none},
      {"flush", &kSession, true, FileOperation::Flush, 1, ": injected fault: flush" + kept},
      {"reserve", &kReserveSession, false, FileOperation::Write, 1,
       ": injected fault: write" + none},
      {"backup", &kSession, true, FileOperation::Backup, 1,
       ": injected fault: backup; nothing written"},
      {"journal", &kSession, true, FileOperation::JournalWrite, 1,
       ": injected fault: journal write; nothing written"},
      {"journal removal", &kSession, true, FileOperation::JournalRemove, 1,
       ": injected fault: journal removal; SAVE7.GAM is saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    TestFileLayer faulty(*disk_);
    faulty.FailNth(c.fails, c.nth);
    RunOptions options;
    options.dir = dir_.path();
    options.files = &faulty;
    options.backup = c.backup;
    const RunResult result = RunScript(*c.script, options);
    EXPECT_TRUE(EndsInErrorExit(result)) << result.report;
    ASSERT_GE(result.error.size(), c.said.size()) << result.error;
    EXPECT_EQ(result.error.substr(result.error.size() - c.said.size()), c.said);
  }
}

// A save file the program may not write: the system refuses the read-write
// open (tests may run as root, where chmod would not stop anything), or,
// should an open get through, every write.
struct ReadOnlyCase {
  const char* name;
  FileOperation refused;
  const char* script;
};

class ReadOnlyFileTest : public FaultInjectionTest,
                         public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyFileTest, EndsInErrorExitWithTheFileUnchanged) {
  TestFileLayer faulty(*disk_);
  faulty.FailEvery(GetParam().refused);
  const std::string script =
      GetParam().script == std::string("session") ? kSession : kReserveSession;
  const RunResult result = Run(script, faulty);
  EXPECT_TRUE(EndsInErrorExit(result)) << result.report;
  EXPECT_TRUE(OnDisk() == original_);
  if (GetParam().refused == FileOperation::Open) {
    // The start's look for a journal and the menu key's, then the open.
    EXPECT_EQ(faulty.Kinds(),
              (std::vector<FileOperation>{FileOperation::JournalLock, FileOperation::JournalLock,
                                          FileOperation::Open}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyFileTest,
    ::testing::Values(ReadOnlyCase{"SessionOpenRefused", FileOperation::Open, "session"},
                      ReadOnlyCase{"SessionWritesRefused", FileOperation::Write, "session"},
                      ReadOnlyCase{"ReserveOpenRefused", FileOperation::Open, "reserve"},
                      ReadOnlyCase{"ReserveWritesRefused", FileOperation::Write, "reserve"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvs::test
