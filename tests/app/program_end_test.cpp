#include "app/program_end.h"

#include <functional>
#include <new>

#include <gtest/gtest.h>

#include "app/program.h"
#include "editor/session_file.h"
#include "screen/services.h"
#include "pc/host_stop.h"
#include "hosts/script/script.h"
#include "hosts/script/script_host.h"
#include "base/ends.h"

#include "app_test_support.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

using test::FileOp;
using test::FileOperation;
using test::TestFileLayer;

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
  std::size_t Closes() const { return files.Ops(FileOperation::Close).size(); }
  std::size_t Writes() const { return files.Ops(FileOperation::Write).size(); }

  TestFileLayer files;
};

// Menu key 3 opens the save file, so a failing open stands for any
// failure deep inside the program.
struct FailureCase {
  const char* name;
  TestFileLayer::Hook open;
};

class FailureReachesErrorExit : public ProgramEndTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureReachesErrorExit, ShowsTheFourLinesAndEndsOnAKey) {
  files.OnOperation(FileOperation::Open, GetParam().open);
  Start("key 3\nkey x\n");
  EXPECT_EQ(RunProgram(*pc, files), EndKind::Error);
  EXPECT_EQ(pc->mode, ScreenMode::Text);
  EXPECT_TRUE(Shows(pc->text, "error_exit"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureReachesErrorExit,
    ::testing::Values(FailureCase{"Failure", [](const FileOp&) { throw Failure("refused"); }},
                      FailureCase{"OutOfMemory", [](const FileOp&) { throw std::bad_alloc(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramEndTest, HostStopInTheMenuPassesThroughUntouched) {
  Start("key 0\n");
  EXPECT_THROW(RunProgram(*pc, files), HostStop);
  EXPECT_TRUE(Shows(pc->text, "main_menu"));
}

TEST_F(ProgramEndTest, HostStopFromInsideTheProgramIsNoFailure) {
  files.OnOperation(FileOperation::Open,
                    [](const FileOp&) { throw HostStop{HostStop::Reason::WindowClosed}; });
  Start("key 3\n");
  EXPECT_THROW(RunProgram(*pc, files), HostStop);
  EXPECT_TRUE(Shows(pc->text, "main_menu"));  // no error lines were shown
}

TEST_F(ProgramEndTest, HostStopWhileErrorExitWaitsPassesThrough) {
  files.FailEvery(FileOperation::Open);
  Start("key 3\n");
  EXPECT_THROW(RunProgram(*pc, files), HostStop);
  EXPECT_TRUE(Shows(pc->text, "error_exit"));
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
    EXPECT_TRUE(Shows(pc->text, "error_exit"));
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
    SessionFile file(files.OpenSaveFile());
    throw ProgramEnded{EndKind::Quit};
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.kind, EndKind::Quit);
    EXPECT_EQ(Closes(), 1u) << "closed before the end's screen";
    QuitProgram(*pc);
  }
  EXPECT_EQ(pc->mouse.Counter(), -1);
  EXPECT_EQ(pc->mode, ScreenMode::Text);
  EXPECT_EQ(RowsOf(pc->text), Screen{});
  EXPECT_EQ(Closes(), 1u);
  EXPECT_EQ(Writes(), 0u);
  EXPECT_EQ(host->Polls(), 0);
}

TEST_F(ProgramEndTest, QuitIsStillANormalEndWhenClosingIsRefused) {
  Start("");
  files.FailEvery(FileOperation::Close);
  try {
    SessionFile file(files.OpenSaveFile());
    throw ProgramEnded{EndKind::Quit};
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.kind, EndKind::Quit);
  }
  EXPECT_EQ(Closes(), 1u);
  // A refused close in the middle of a session is a failure like any other,
  // but the file is still let go of once, quietly, at the end.
  files.log.clear();
  {
    SessionFile file(files.OpenSaveFile());
    EXPECT_THROW(file.Close(), Failure);
    EXPECT_TRUE(file.IsOpen());
  }
  EXPECT_EQ(Closes(), 2u);
}

TEST_F(ProgramEndTest, MissingFileExitSetsTheTextScreenUpAnewAndEndsAtOnce) {
  Start("");
  SetGraphicsScreen(*pc);
  pc->keyboard.Push(Key::Char('x'));
  MissingFileExit(*pc);
  EXPECT_EQ(pc->mode, ScreenMode::Text);
  EXPECT_TRUE(Shows(pc->text, "missing_file"));
  EXPECT_EQ(host->Polls(), 0);  // no key was waited for
  EXPECT_EQ(pc->keyboard.Count(), 1);
}

}  // namespace
}  // namespace qvs::test
