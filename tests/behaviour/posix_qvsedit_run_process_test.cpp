// qvsedit-run as a whole process, where its surroundings fail it: standard
// output closed, full or read by nobody, or memory running out. Each time
// the run fails with status 1 and says why on standard error, and the save
// file is left as the run itself leaves it.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/sample_galaxy.h"

#include "support/child_process.h"
#include "support/map_geometry.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVS_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QVS_TEST_ASAN 1
#endif

namespace qvs::test {
namespace {

using test::ChildSetup;

const std::string kRun = std::string(QVS_BINARY_DIR) + "/qvsedit-run";

class QvseditRunProcess : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = dir / name;
    test::WriteWholeFile(path.string(), std::vector<std::uint8_t>(text.begin(), text.end()));
    return path;
  }
  void PutSampleGalaxy() {
    test::WriteWholeFile((dir / "SAVE7.GAM").string(), MakeSampleSaveFile());
  }
  std::vector<std::uint8_t> SaveFile() const {
    return test::ReadWholeFile((dir / "SAVE7.GAM").string());
  }

  test::TempDir dir;
};

TEST_F(QvseditRunProcess, AReportThatCannotBeWrittenFailsTheRun) {
  const auto script = Write("quit.script", "key 5\n");
  const test::ChildEnd fine = test::RunChild({kRun, "--dir", dir.path().string(), script.string()});
  ASSERT_EQ(fine.status, 0) << fine.err;
  ASSERT_EQ(fine.out.rfind("end: quit\n", 0), 0u);

  struct Case {
    ChildSetup::Stdout stdout_to;
    const char* why;
  };
  const Case cases[] = {
      {ChildSetup::Stdout::Closed, "standard output is closed"},
      {ChildSetup::Stdout::DevFull, "No space left on device"},
      {ChildSetup::Stdout::PipeWithNoReader, "Broken pipe"},
  };
  const bool has_dev_full = ::access("/dev/full", W_OK) == 0;
  for (const Case& c : cases) {
    if (c.stdout_to == ChildSetup::Stdout::DevFull && !has_dev_full) {
      std::cout << "[  SKIPPED ] the full disk: this system has no writable /dev/full\n";
      continue;
    }
    for (bool status_option : {false, true}) {
      std::vector<std::string> argv = {kRun, "--dir", dir.path().string(), script.string()};
      if (status_option) argv.insert(argv.begin() + 1, "--status");
      ChildSetup setup;
      setup.stdout_to = c.stdout_to;
      const test::ChildEnd end = test::RunChild(argv, setup);
      EXPECT_EQ(end.status, 1) << c.why
                               << (end.signal ? ", ended by signal " + std::to_string(end.signal)
                                              : "");
      EXPECT_EQ(end.err, std::string("qvsedit-run: cannot write the report: ") + c.why + "\n");
    }
  }
}

// With standard output closed and the script on standard input, the save
// file is the first file the run opens and would take descriptor 1.
TEST_F(QvseditRunProcess, AClosedStandardOutputLetsNoReportIntoTheSaveFile) {
  const std::string edit = "key 2\nclick " + test::ScriptPoint(test::SampleStarPixels()[0]) +
                           "\nclick 560 56\ntype 50\nkey Enter\n";
  const auto script = Write("session.script", edit + "key S\nkey x\n");
  PutSampleGalaxy();
  const test::ChildEnd reference =
      test::RunChild({kRun, "--dir", dir.path().string(), script.string()});
  ASSERT_EQ(reference.status, 0) << reference.err;
  const std::vector<std::uint8_t> saved = SaveFile();
  ASSERT_NE(saved, MakeSampleSaveFile());  // the session does write

  for (const char* ending : {"key S\nkey x\n", "key Q\n", ""}) {
    PutSampleGalaxy();
    const auto session = Write("stdin.script", edit + ending);
    ChildSetup setup;
    setup.stdout_to = ChildSetup::Stdout::Closed;
    setup.stdin_from = session;
    const test::ChildEnd end = test::RunChild({kRun, "--dir", dir.path().string(), "-"}, setup);
    EXPECT_EQ(end.status, 1) << ending;
    EXPECT_EQ(end.err, "qvsedit-run: cannot write the report: standard output is closed\n")
        << ending;
    EXPECT_EQ(SaveFile(),
              std::string(ending).empty() || ending[4] == 'Q' ? MakeSampleSaveFile() : saved)
        << ending;
  }
}

TEST_F(QvseditRunProcess, RunningOutOfMemoryIsAClearError) {
#ifdef QVS_TEST_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
  const auto small = Write("small.script", "key 5\n");
  // Nearly the most steps a script may hold, each a typed letter: megabytes.
  std::string big;
  for (int line = 0; line < 12; ++line) big += "type " + std::string(8000, 'a') + "\n";
  big += "key 5\n";
  const auto large = Write("large.script", big);
  auto run = [&](const std::filesystem::path& script, std::uint64_t limit) {
    ChildSetup setup;
    setup.address_space_bytes = limit;
    return test::RunChild({kRun, "--dir", dir.path().string(), script.string()}, setup);
  };
  const test::ChildEnd unlimited = run(large, 1ull << 40);
  ASSERT_EQ(unlimited.status, 0) << unlimited.err;

  // The least address space a short run needs, to 64 KiB, found by halving.
  std::uint64_t fails = 1 << 20, works = 1ull << 32;
  ASSERT_EQ(run(small, works).status, 0);
  while (works - fails > (64 << 10)) {
    const std::uint64_t mid = fails + (works - fails) / 2;
    (run(small, mid).status == 0 ? works : fails) = mid;
  }
  // A megabyte more is enough for the short run and far too little for the
  // long script's steps.
  const test::ChildEnd end = run(large, works + (1 << 20));
  EXPECT_EQ(end.status, 1) << (end.signal ? "ended by signal " + std::to_string(end.signal)
                                          : end.err);
  EXPECT_EQ(end.err, "qvsedit-run: out of memory\n");
  EXPECT_EQ(end.out, "");
#endif
}

}  // namespace
}  // namespace qvs::test
