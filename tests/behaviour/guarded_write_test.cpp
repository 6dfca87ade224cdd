// What a save (S) and the reserve tool do before their first write: the
// file must still be the one that was read, SAVE7.BAK gets a whole copy of
// it, and no signal gets through until the last byte is synced.
#include "savegame/guarded_write.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ends.h"

#include "editor_test_support.h"
#include "support/golden.h"
#include "support/map_geometry.h"
#include "support/save_diff.h"
#include "support/system.h"
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

using test::FileOp;
using test::FileOperation;
using test::StarSpec;
using test::TestFileLayer;

std::string ClickAt(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string ClickRow(int row) { return ClickAt(560, RowY(row)); }

// Corner stars fix the scale at 1: a star's galaxy point is its pixel.
std::vector<StarSpec> Stars() {
  std::vector<StarSpec> stars = test::CornerStars();
  for (int i = 0; i < 3; ++i) {
    StarSpec s;
    s.x = 100 + 120 * i, s.y = 150 + 90 * i;
    stars.push_back(s);
  }
  return stars;
}

// Sizes of stars 3 to 5 typed in, then S.
const std::string kSession = "key 2\n" + ClickAt(100, 150) + ClickRow(4) + "type 61\nkey Enter\n" +
                             ClickAt(220, 240) + ClickRow(4) + "type 62\nkey Enter\n" +
                             ClickAt(340, 330) + ClickRow(4) + "type 63\nkey Enter\n" +
                             "key S\nkey x\n";
const std::string kReserve = "key 3\ntype 250\nkey Enter\nwait 2500\nkey Enter\nkey 5\n";

struct Writer {
  const char* name;
  const std::string* script;
};
const Writer kWriters[] = {{"Session", &kSession}, {"Reserve", &kReserve}};

bool IsWrite(FileOperation op) { return op == FileOperation::Write; }

class GuardedWriteBase : public ::testing::Test {
 public:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 protected:
  void SetUp() override {
    original_ = test::ImageOf(Stars()).bytes();
    test::WriteWholeFile(Path("SAVE7.GAM"), original_);
  }
  std::vector<std::uint8_t> OnDisk(const std::string& name = "SAVE7.GAM") const {
    return test::ReadWholeFile(Path(name));
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      names.insert(entry.path().filename().string());
    return names;
  }
  RunResult Run(const std::string& script, bool backup = true) {
    RunOptions options;
    options.dir = dir_.path();
    options.files = &files_;
    options.backup = backup;
    return RunScript(script, options);
  }
  static bool EndsInErrorExit(const RunResult& result) {
    return result.end == RunEnd::Error &&
           test::MatchesGoldenText(test::LinesOf(result.text), "error_exit");
  }
  // The file as the writer leaves it when nothing goes wrong.
  std::vector<std::uint8_t> Written(const std::string& script) {
    test::TempDir elsewhere;
    test::WriteWholeFile((elsewhere / "SAVE7.GAM").string(), original_);
    RunOptions options;
    options.dir = elsewhere.path();
    EXPECT_EQ(RunScript(script, options).end, RunEnd::Quit);
    return test::ReadWholeFile((elsewhere / "SAVE7.GAM").string());
  }

  test::TempDir dir_;
  std::unique_ptr<FileLayer> disk_ = MakeDirectoryFileLayer(dir_.path());
  TestFileLayer files_{*disk_};
  std::vector<std::uint8_t> original_;
};

class GuardedWriteTest : public GuardedWriteBase, public ::testing::WithParamInterface<Writer> {
 protected:
  const std::string& Script() const { return *GetParam().script; }
};

TEST_P(GuardedWriteTest, TheFileIsCheckedAndBackedUpWholeBeforeTheFirstWrite) {
  // An older backup is replaced.
  test::WriteWholeFile(Path("SAVE7.BAK"), {'o', 'l', 'd'});
  const RunResult result = Run(Script());
  ASSERT_EQ(result.end, RunEnd::Quit) << result.report << result.error;

  const std::vector<FileOperation> ops = files_.Kinds();
  const auto check = std::find(ops.begin(), ops.end(), FileOperation::NameCheck);
  const auto backup = std::find(ops.begin(), ops.end(), FileOperation::Backup);
  const auto first_write = std::find_if(ops.begin(), ops.end(), IsWrite);
  ASSERT_NE(first_write, ops.end());
  EXPECT_LT(check, backup);
  EXPECT_LT(backup, first_write);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), FileOperation::Backup), 1);

  EXPECT_TRUE(OnDisk("SAVE7.BAK") == original_);
  EXPECT_TRUE(OnDisk() == Written(Script()));
  EXPECT_NE(OnDisk(), original_);
  // No half-made copy is left about.
  EXPECT_EQ(Entries(), (std::set<std::string>{"SAVE7.GAM", "SAVE7.BAK"}));
}

TEST_P(GuardedWriteTest, ABackupOfAnyCaseIsReplacedUnderItsOwnName) {
  test::WriteWholeFile(Path("save7.bak"), {'o', 'l', 'd'});
  ASSERT_EQ(Run(Script()).end, RunEnd::Quit);
  EXPECT_TRUE(OnDisk("save7.bak") == original_);
  EXPECT_EQ(Entries(), (std::set<std::string>{"SAVE7.GAM", "save7.bak"}));
}

TEST_P(GuardedWriteTest, NoBackupSkipsTheCopyButNotTheCheckOrTheWrite) {
  ASSERT_EQ(Run(Script(), /*backup=*/false).end, RunEnd::Quit);
  EXPECT_TRUE(OnDisk() == Written(Script()));
  EXPECT_EQ(Entries(), (std::set<std::string>{"SAVE7.GAM"}));
  const std::vector<FileOperation> ops = files_.Kinds();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), FileOperation::Backup), 0);
  // Before the journal, after it, and after the last flush.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), FileOperation::NameCheck), 3);
}

// Between the load and the first write, a game, a sync tool or a backup
// tool puts another file on the name, or removes the file.
enum class Swap { MovedOnto, Removed };

class FileSwappedTest : public GuardedWriteBase,
                        public ::testing::WithParamInterface<std::tuple<Writer, Swap>> {};

TEST_P(FileSwappedTest, NothingIsWrittenAndTheEndSaysWhy) {
  // Copies, not bindings: the hook below captures them.
  const Writer writer = std::get<0>(GetParam());
  const Swap swap = std::get<1>(GetParam());
  const std::vector<std::uint8_t> newcomer(original_.size(), 0x5A);
  // A second name keeps the file that was read, to see that it got nothing.
  std::filesystem::create_hard_link(Path("SAVE7.GAM"), Path("kept"));
  bool swapped = false;
  // Windows refuses to replace a file that is open, and removes one only
  // once it is closed: there no swap can happen under an open save file.
  std::string impossible;
  files_.OnAnyOperation([&](const FileOp& done) {
    const FileOperation op = done.kind;
    if (swapped || (op != FileOperation::NameCheck && op != FileOperation::Backup && !IsWrite(op)))
      return;
    swapped = true;
    if (swap == Swap::MovedOnto) {
      test::WriteWholeFile(Path("new"), newcomer);
      std::error_code refused;
      std::filesystem::rename(Path("new"), Path("SAVE7.GAM"), refused);
      if (refused) impossible = "this system refuses to move a file onto the name of an open one";
    } else {
      std::filesystem::remove(Path("SAVE7.GAM"));
      if (std::filesystem::exists(Path("SAVE7.GAM")))
        impossible = "this system removes an open file only once it is closed";
    }
  });
  const RunResult result = Run(*writer.script);
  ASSERT_TRUE(swapped);
  if (!impossible.empty()) GTEST_SKIP() << impossible;
  EXPECT_TRUE(EndsInErrorExit(result)) << result.report;
  EXPECT_EQ(result.error, "qvsedit-run: " + Path("SAVE7.GAM") +
                              " was replaced since it was read; nothing written");
  EXPECT_TRUE(OnDisk("kept") == original_);
  if (swap == Swap::MovedOnto) {
    EXPECT_TRUE(OnDisk() == newcomer);
    EXPECT_EQ(Entries(), (std::set<std::string>{"SAVE7.GAM", "kept"}));
  } else {
    EXPECT_EQ(Entries(), (std::set<std::string>{"kept"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSwappedTest,
                         ::testing::Combine(::testing::ValuesIn(kWriters),
                                            ::testing::Values(Swap::MovedOnto, Swap::Removed)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Swap::MovedOnto
                                       ? "AnotherFileMovedOntoTheName"
                                       : "TheFileRemoved");
                         });

TEST_F(GuardedWriteBase, ASaveThatWritesNothingNeitherChecksNorBacksUp) {
  const RunResult result = Run("key 2\n" + ClickAt(100, 150) + "key S\nkey x\n");
  ASSERT_EQ(result.end, RunEnd::Quit);
  EXPECT_EQ(Entries(), (std::set<std::string>{"SAVE7.GAM"}));
  const std::vector<FileOperation> ops = files_.Kinds();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), FileOperation::NameCheck), 0);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), FileOperation::Backup), 0);
}

// Where the host may ask, a backup that cannot be made is put to the
// player: no saves nothing, as before; yes saves without it, and a write
// that then fails says no SAVE7.BAK holds the old galaxy.
TEST_F(GuardedWriteBase, ABackupThatCannotBeMadeIsAskedAboutWithItsReason) {
  const Patch patch{100, {0x55, 0x66}};
  for (const bool yes : {false, true}) {
    TestFileLayer files{*disk_};
    files.FailEvery(FileOperation::Backup);
    std::unique_ptr<SaveFile> file = files.OpenSaveFile();
    const FileSnapshot as_read = TakeSnapshot(*file);
    std::vector<std::string> asked;
    WritePolicy policy;
    policy.save_without_backup = [&](const std::string& why) {
      asked.push_back(why);
      return yes;
    };
    GuardedWrite write(*file, as_read, policy);
    if (!yes) {
      EXPECT_THROW(write.Write({patch}), Failure);
      EXPECT_TRUE(OnDisk() == original_);
    } else {
      write.Write({patch});
      std::vector<std::uint8_t> expected = original_;
      expected[100] = 0x55, expected[101] = 0x66;
      EXPECT_TRUE(OnDisk() == expected);
    }
    EXPECT_EQ(asked, std::vector<std::string>{Path("SAVE7.GAM") + ": injected fault: backup"});
    EXPECT_EQ(Entries(), (std::set<std::string>{"SAVE7.GAM"})) << yes;
  }
  // Told where the old galaxy is not, when the write itself then fails.
  TestFileLayer files{*disk_};
  files.FailEvery(FileOperation::Backup);
  files.FailEvery(FileOperation::Write);
  std::unique_ptr<SaveFile> file = files.OpenSaveFile();
  const FileSnapshot as_read = TakeSnapshot(*file);
  WritePolicy policy;
  policy.save_without_backup = [](const std::string&) { return true; };
  GuardedWrite write(*file, as_read, policy);
  try {
    // Other bytes than the loop's last save left: a write that changes
    // nothing writes nothing.
    write.Write({Patch{100, {0x77, 0x88}}});
    ADD_FAILURE() << "the write did not fail";
  } catch (const Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("saved without a backup, no SAVE7.BAK holds"),
              std::string::npos)
        << failure.what();
  }
}

struct BackupFault {
  const char* name;
  std::function<void(GuardedWriteBase&, TestFileLayer&)> arrange;
  std::function<std::string(const GuardedWriteBase&)> cause;  // on standard error
};

class BackupFails : public GuardedWriteBase,
                    public ::testing::WithParamInterface<std::tuple<Writer, BackupFault>> {};

TEST_P(BackupFails, EndsInErrorExitWithNothingWrittenAndSaysWhy) {
  const auto& [writer, fault] = GetParam();
  fault.arrange(*this, files_);
  const std::set<std::string> before = Entries();
  const RunResult result = Run(*writer.script);
  EXPECT_TRUE(EndsInErrorExit(result)) << result.report;
  EXPECT_TRUE(OnDisk() == original_);
  EXPECT_TRUE(files_.Ops(FileOperation::Write).empty());
  EXPECT_EQ(Entries(), before);  // nor a half-made copy
  EXPECT_EQ(result.error, "qvsedit-run: " + fault.cause(*this) + "; nothing written");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackupFails,
    ::testing::Combine(
        ::testing::ValuesIn(kWriters),
        ::testing::Values(BackupFault{"Refused",
                                      [](GuardedWriteBase&, TestFileLayer& f) {
                                        f.FailEvery(FileOperation::Backup);
                                      },
                                      [](const GuardedWriteBase& t) {
                                        return t.Path("SAVE7.GAM") + ": injected fault: backup";
                                      }},
                          // A directory in the backup's place cannot be replaced by a file.
                          BackupFault{"ADirectoryInItsPlace",
                                      [](GuardedWriteBase& t, TestFileLayer&) {
                                        std::filesystem::create_directories(t.Path("SAVE7.BAK") +
                                                                            "/inside");
                                      },
                                      [](const GuardedWriteBase& t) {
                                        return "cannot back " + t.Path("SAVE7.GAM") + " up to " +
                                               t.Path("SAVE7.BAK") + ": " +
                                               test::DirectoryInTheWayReason();
                                      }})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

#ifndef _WIN32
// Every signal that could end the process is held from the name check to
// the flush of the last write, and only then let through: the one sent in
// the middle of the writes arrives after the flush. (POSIX signal masks:
// Windows' console stop events only ever note the stop for the next poll,
// win32_stop_signals_test.cpp, so a save runs to its end there anyway.)
volatile std::sig_atomic_t usr1_arrived = 0;
void NoteUsr1(int) { usr1_arrived = 1; }

bool AllHeld() {
  sigset_t now;
  pthread_sigmask(SIG_BLOCK, nullptr, &now);
  for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGCHLD})
    if (!sigismember(&now, s)) return false;
  return true;
}

TEST_P(GuardedWriteTest, EverySignalIsHeldFromTheCheckToTheLastFlush) {
  struct sigaction note {
  }, before{};
  note.sa_handler = NoteUsr1;
  sigemptyset(&note.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &note, &before), 0);
  usr1_arrived = 0;

  struct Seen {
    FileOperation op;
    std::size_t size;
    bool held;
    bool usr1_arrived;
  };
  std::vector<Seen> seen;
  bool sent = false;
  files_.OnAnyOperation([&](const FileOp& op) {
    seen.push_back({op.kind, op.size, AllHeld(), usr1_arrived != 0});
    if (IsWrite(op.kind) && !sent) {
      sent = true;
      ::kill(::getpid(), SIGUSR1);
    }
  });
  const RunResult result = Run(Script());
  sigaction(SIGUSR1, &before, nullptr);
  ASSERT_EQ(result.end, RunEnd::Quit) << result.report;
  ASSERT_TRUE(sent);
  EXPECT_TRUE(usr1_arrived);
  EXPECT_FALSE(AllHeld());

  // Held exactly from the first check (its read of the whole file, one
  // byte past its end) through the journal's removal after the flush of
  // the last write.
  const std::size_t compared = original_.size() + 1;
  const auto check = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) {
    return s.op == FileOperation::Read && s.size == compared;
  });
  const auto flush = std::find_if(
      seen.begin(), seen.end(), [](const Seen& s) { return s.op == FileOperation::JournalRemove; });
  ASSERT_NE(check, seen.end());
  ASSERT_NE(flush, seen.end());
  for (auto it = seen.begin(); it != seen.end(); ++it) {
    const bool inside = it >= check && it <= flush;
    SCOPED_TRACE(std::string(test::FileOperationName(it->op)) + " #" +
                 std::to_string(it - seen.begin() + 1));
    EXPECT_EQ(it->held, inside);
    if (it <= flush) {
      EXPECT_FALSE(it->usr1_arrived);
    }
  }
  // The close after the flush comes once the signal has been let through.
  ASSERT_NE(flush + 1, seen.end());
  EXPECT_TRUE((flush + 1)->usr1_arrived);
}
#endif  // _WIN32

INSTANTIATE_TEST_SUITE_P(Writers, GuardedWriteTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvs::test
