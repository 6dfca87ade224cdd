#include "app/program_end.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "app/program.h"
#include "editor/session_file.h"
#include "hosts/script/script.h"
#include "hosts/script/script_host.h"
#include "app_test_support.h"
#include "pc/host_stop.h"
#include "screen/ends.h"
#include "screen/services.h"

namespace qvs::apptest {
namespace {

struct FileRecord {
  bool close_fails = false;
  int closes = 0;
  int writes = 0;
};

// A save file that only counts what is done to it, into a record that
// outlives it.
class RecordingFile : public SaveFile {
 public:
  explicit RecordingFile(FileRecord& record) : record_(record) {}
  std::string Name() const override { return "SAVE7.GAM"; }
  std::int64_t Length() override { return 0; }
  std::size_t ReadAt(std::int64_t, std::span<std::uint8_t>) override { return 0; }
  void WriteAt(std::int64_t, std::span<const std::uint8_t>) override { ++record_.writes; }
  void Flush() override {}
  void Close() override {
    ++record_.closes;
    if (record_.close_fails) throw Failure("close refused");
  }
  bool StillAtItsName() override { return true; }
  void Backup() override {}
  bool CloseAsMissing() override {
    Close();
    return false;
  }

 private:
  FileRecord& record_;
};

// Opening the save file does whatever the test asks.
class ScriptedFiles : public FileLayer {
 public:
  std::function<std::unique_ptr<SaveFile>()> open;
  std::unique_ptr<SaveFile> OpenSaveFile() override { return open(); }
};

// Keys come from a script in virtual time, so a key typed ahead is really
// waiting in the buffer before the program looks.
class ProgramEndTest : public ::testing::Test {
 protected:
  void Start(std::string_view script) {
    ScriptError error;
    auto parsed = ParseScript(script, &error);
    ASSERT_TRUE(parsed) << error.Message();
    host = std::make_unique<ScriptHost>(std::move(*parsed));
    pc = std::make_unique<Pc>(*host);
  }
  std::unique_ptr<ScriptHost> host;
  std::unique_ptr<Pc> pc;
  ScriptedFiles files;
  FileRecord record;
};

// Menu key 3 opens the save file, so a failing open stands for any
// failure deep inside the program.
struct FailureCase {
  const char* name;
  std::function<std::unique_ptr<SaveFile>()> open;
};

class FailureReachesErrorExit : public ProgramEndTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureReachesErrorExit, ShowsTheFourLinesAndEndsOnAKey) {
  files.open = GetParam().open;
  Start("key 3\nkey x\n");
  EXPECT_EQ(RunProgram(*pc, files), EndKind::Error);
  EXPECT_EQ(pc->mode, ScreenMode::Text);
  EXPECT_EQ(RowsOf(pc->text), ErrorScreen());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureReachesErrorExit,
    ::testing::Values(
        FailureCase{"Failure", []() -> std::unique_ptr<SaveFile> { throw Failure("refused"); }},
        FailureCase{"OutOfMemory", []() -> std::unique_ptr<SaveFile> { throw std::bad_alloc(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramEndTest, HostStopInTheMenuPassesThroughUntouched) {
  Start("key 0\n");
  EXPECT_THROW(RunProgram(*pc, files), HostStop);
  EXPECT_EQ(RowsOf(pc->text), MenuScreen());
}

TEST_F(ProgramEndTest, HostStopFromInsideTheProgramIsNoFailure) {
  files.open = []() -> std::unique_ptr<SaveFile> {
    throw HostStop{HostStop::Reason::WindowClosed};
  };
  Start("key 3\n");
  EXPECT_THROW(RunProgram(*pc, files), HostStop);
  EXPECT_EQ(RowsOf(pc->text), MenuScreen());  // no error lines were shown
}

TEST_F(ProgramEndTest, HostStopWhileErrorExitWaitsPassesThrough) {
  files.open = []() -> std::unique_ptr<SaveFile> { throw Failure("refused"); };
  Start("key 3\n");
  EXPECT_THROW(RunProgram(*pc, files), HostStop);
  EXPECT_EQ(RowsOf(pc->text), ErrorScreen());
}

TEST_F(ProgramEndTest, ErrorExitDropsWaitingKeysFromGraphicsScreen) {
  for (const char* script : {"", "key F1\n"}) {
    Start(script);
    SetGraphicsScreen(*pc);
    for (char c : std::string("abc")) pc->keyboard.Push(Key::Char(c));
    if (*script) {
      ErrorExit(*pc);  // only the F1, pressed after the lines, ends it
      EXPECT_TRUE(host->Finished());
    } else {
      EXPECT_THROW(ErrorExit(*pc), HostStop);  // still waiting after a, b, c
    }
    EXPECT_EQ(pc->mode, ScreenMode::Text);
    EXPECT_EQ(RowsOf(pc->text), ErrorScreen());
  }
}

// The Q of a session: the end is thrown from inside the session, whose
// file is closed as it unwinds; the quit screen follows where it is caught.
TEST_F(ProgramEndTest, QuitHidesThePointerClearsAndClosesAnOpenFile) {
  Start("");
  pc->text.SetPosition(3, 3);
  WriteText(*pc, "left over");
  SetGraphicsScreen(*pc);
  pc->mouse.Show();
  try {
    SessionFile file(std::make_unique<RecordingFile>(record));
    throw ProgramEnded{EndKind::Quit};
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.kind, EndKind::Quit);
    EXPECT_EQ(record.closes, 1) << "closed before the end's screen";
    QuitProgram(*pc);
  }
  EXPECT_EQ(pc->mouse.Counter(), -1);
  EXPECT_EQ(pc->mode, ScreenMode::Text);
  EXPECT_EQ(RowsOf(pc->text), Screen{});
  EXPECT_EQ(record.closes, 1);
  EXPECT_EQ(record.writes, 0);
  EXPECT_EQ(host->Polls(), 0);
}

TEST_F(ProgramEndTest, QuitIsStillANormalEndWhenClosingIsRefused) {
  Start("");
  record.close_fails = true;
  try {
    SessionFile file(std::make_unique<RecordingFile>(record));
    throw ProgramEnded{EndKind::Quit};
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.kind, EndKind::Quit);
  }
  EXPECT_EQ(record.closes, 1);
  // A refused close in the middle of a session is a failure like any other,
  // but the file is still let go of once, quietly, at the end.
  record.closes = 0;
  {
    SessionFile file(std::make_unique<RecordingFile>(record));
    EXPECT_THROW(file.Close(), Failure);
    EXPECT_TRUE(file.IsOpen());
  }
  EXPECT_EQ(record.closes, 2);
}

TEST_F(ProgramEndTest, MissingFileExitSetsTheTextScreenUpAnewAndEndsAtOnce) {
  Start("");
  SetGraphicsScreen(*pc);
  pc->keyboard.Push(Key::Char('x'));
  MissingFileExit(*pc);
  EXPECT_EQ(pc->mode, ScreenMode::Text);
  Screen expected;
  expected[1] = "Unable to find SAVE7.GAM file.  Are we in the right directory?";
  EXPECT_EQ(RowsOf(pc->text), expected);
  EXPECT_EQ(host->Polls(), 0);  // no key was waited for
  EXPECT_EQ(pc->keyboard.Count(), 1);
}

}  // namespace
}  // namespace qvs::apptest
