// The recording file layer that fails on demand. The test doubles are
// what every other test stands on: a double that drifts from the real
// thing lets faults through unseen.
#include "support/test_file_layer.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/host_stop.h"
#include "base/ends.h"

#include "support/temp_dir.h"

namespace qvs::test {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// One operation on an open save file and what came of it.
struct Step {
  const char* what;
  std::function<std::string(SaveFile&)> run;
};

// Reduces a step to text, so that two layers can be compared by a plain string match. A Failure
// becomes one fixed word whatever its message says: the layers must agree on when to fail, not on
// the wording. Other exceptions pass through.
std::string Outcome(SaveFile& file, const Step& step) {
  try {
    return step.run(file);
  } catch (const Failure&) {
    return "Failure";
  }
}

// The steps run in this order on one open file, and later ones see what earlier ones left. The
// reads come before the writes and so meet the original ten bytes; whatever follows the close
// tries a file already let go of.
std::vector<Step> Steps() {
  auto read = [](std::int64_t pos, std::size_t n) {
    return [=](SaveFile& f) {
      // The dashes mark bytes the read leaves alone. Should a read of 4 at position 8 of
      // "0123456789" deliver two, the outcome is "2:89--", so both the count and a stray write to
      // the rest of the buffer would show.
      std::vector<std::uint8_t> out(n, '-');
      const std::size_t got = f.ReadAt(pos, out);
      return std::to_string(got) + ":" + std::string(out.begin(), out.end());
    };
  };
  auto write = [](std::int64_t pos, std::string text) {
    return [=](SaveFile& f) {
      f.WriteAt(pos, Bytes(text));
      return std::string("written");
    };
  };
  return {
      {"length", [](SaveFile& f) { return std::to_string(f.Length()); }},
      {"read inside", read(2, 3)},
      {"read across the end", read(8, 4)},
      {"read at the end", read(10, 2)},
      {"read past the end", read(50, 2)},
      {"read before the start", read(-1, 2)},
      {"write inside", write(3, "ab")},
      {"write up to the end", write(8, "yz")},
      {"write across the end", write(9, "ab")},
      {"write past the end", write(20, "ab")},
      {"write before the start", write(-1, "ab")},
      {"flush",
       [](SaveFile& f) {
         f.Flush();
         return std::string("flushed");
       }},
      {"name check",
       [](SaveFile& f) { return std::string(f.StillAtItsName() ? "there" : "gone"); }},
      {"backup",
       [](SaveFile& f) {
         f.Backup(Bytes("the copy"));
         return std::string("backed up");
       }},
      {"close",
       [](SaveFile& f) {
         f.Close();
         return std::string("closed");
       }},
      {"name check once closed",
       [](SaveFile& f) { return std::string(f.StillAtItsName() ? "there" : "gone"); }},
      {"backup once closed",
       [](SaveFile& f) {
         f.Backup(Bytes("the copy"));
         return std::string("backed up");
       }},
      {"length once closed", [](SaveFile& f) { return std::to_string(f.Length()); }},
      {"read once closed", read(0, 1)},
      {"write once closed", write(0, "q")},
      {"close once closed",
       [](SaveFile& f) {
         f.Close();
         return std::string("closed");
       }},
  };
}

// Runs the same steps against a real directory and the file in memory. The directory sets the
// standard: nothing here spells out what a read out of range should return, only that both agree.
TEST(TestFileLayer, TheFileInMemoryKeepsTheDisksRules) {
  TempDir dir;
  // The temporary stream is closed at the end of this statement, so the ten bytes are written out
  // before the layer opens the file.
  std::ofstream(dir / "SAVE7.GAM", std::ios::binary) << "0123456789";
  auto disk = MakeDirectoryFileLayer(dir.path());
  TestFileLayer on_disk(*disk);
  TestFileLayer in_memory(Bytes("0123456789"));
  auto a = on_disk.OpenSaveFile();
  auto b = in_memory.OpenSaveFile();
  for (const Step& step : Steps()) EXPECT_EQ(Outcome(*b, step), Outcome(*a, step)) << step.what;

  std::ifstream in(dir / "SAVE7.GAM", std::ios::binary);
  const std::string written(std::istreambuf_iterator<char>(in), {});
  // Only two writes leave a trace: "ab" at 3 turns 0123456789 into 012ab56789, and "yz" at 8 makes
  // it 012ab567yz. The writes across or past the end and before the start must change nothing, not
  // even the last byte, which lay within reach.
  EXPECT_EQ(written, "012ab567yz");
  EXPECT_EQ(in_memory.contents, Bytes(written));
  EXPECT_EQ(on_disk.log, in_memory.log);
  // One open and 21 steps make 22 entries, so attempts on a closed file or at a bad position are
  // logged as well.
  EXPECT_EQ(on_disk.log.size(), 1 + Steps().size());
  // The backup holds the file as it stood at the backup.
  std::ifstream bak(dir / "SAVE7.BAK", std::ios::binary);
  const std::string backed_up(std::istreambuf_iterator<char>(bak), {});
  EXPECT_EQ(backed_up, "the copy");
  EXPECT_EQ(in_memory.backup, Bytes("the copy"));
  EXPECT_EQ(b->Name(), "SAVE7.GAM");
}

TEST(TestFileLayer, AMissingFileIsNotFoundButTheLookIsAnOperation) {
  TestFileLayer files;
  files.missing = true;
  // A missing file is reported by a null pointer, not by a Failure.
  EXPECT_EQ(files.OpenSaveFile(), nullptr);
  EXPECT_EQ(files.Kinds(), (std::vector<FileOperation>{FileOperation::Open}));
  EXPECT_EQ(files.MissingName(), "SAVE7.GAM");
}

TEST(TestFileLayer, TheNameCheckAndTheBackupAreOperationsToo) {
  TestFileLayer files(Bytes("abc"));
  std::vector<std::string> seen;
  files.OnAnyOperation([&](const FileOp& op) { seen.push_back(FileOperationName(op.kind)); });
  files.OnOperation(FileOperation::Backup, [&](const FileOp&) { seen.push_back("backup's own"); });
  // Counts name checks alone, so the open goes through and the first check fails.
  files.FailNth(FileOperation::NameCheck, 1);
  auto file = files.OpenSaveFile();
  try {
    file->StillAtItsName();
    ADD_FAILURE() << "the name check was to fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "SAVE7.GAM: injected fault: name check");
  }
  files.still_at_its_name = false;
  EXPECT_FALSE(file->StillAtItsName());
  EXPECT_FALSE(files.backup.has_value());
  file->Backup(Bytes("abc"));
  EXPECT_EQ(files.backup, Bytes("abc"));
  file->Close();
  EXPECT_THROW(file->Length(), Failure);
  EXPECT_EQ(files.Kinds(),
            (std::vector<FileOperation>{FileOperation::Open, FileOperation::NameCheck,
                                        FileOperation::NameCheck, FileOperation::Backup,
                                        FileOperation::Close, FileOperation::Length}));
  // The first name check is absent because the injected fault stopped it before a hook ran; the
  // one entry is the second check. The hook for any operation runs ahead of the backup's own, and
  // the length is seen although the closed file then refuses it.
  EXPECT_EQ(seen, (std::vector<std::string>{"open", "name check", "backup", "backup's own", "close",
                                            "length"}));

  TestFileLayer closing(Bytes("abc"));
  closing.FailEvery(FileOperation::Close);
  auto second = closing.OpenSaveFile();
  EXPECT_THROW(second->Close(), Failure);
  EXPECT_THROW(second->Length(), Failure);  // let go of all the same
}

TEST(TestFileLayer, RecordsEveryOperationWithItsPlace) {
  TestFileLayer files(Bytes("abcdef"));
  auto file = files.OpenSaveFile();
  std::array<std::uint8_t, 2> two{};
  file->ReadAt(4, two);
  // The read put "ef" in two, and writing it at 1 replaces "bc", which gives "aefdef".
  file->WriteAt(1, two);
  file->Flush();
  file->Close();
  EXPECT_EQ(files.log, (std::vector<FileOp>{{FileOperation::Open},
                                            {FileOperation::Read, 4, 2},
                                            {FileOperation::Write, 1, 2},
                                            {FileOperation::Flush},
                                            {FileOperation::Close}}));
  EXPECT_EQ(files.contents, Bytes("aefdef"));
  EXPECT_EQ(testing::PrintToString(files.log[2]), "write 1+2");
}

// Open, "XY" written at 0, "ZZ" at 2, "WW" at 4, close: each operation's
// name, marked with ! when it failed with the injected fault's Failure.
std::string RunTheSequence(TestFileLayer& files) {
  std::string done;
  std::unique_ptr<SaveFile> file;
  auto step = [&](const char* name, const std::function<void()>& op) {
    try {
      // The name is added only after the operation returns; a Failure skips to the catch, which
      // adds it with the mark instead.
      op();
      done += name;
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), std::string("SAVE7.GAM: injected fault: ") + name);
      done += std::string(name) + "!";
    }
    done += " ";
  };
  step("open", [&] { file = files.OpenSaveFile(); });
  // A throwing open leaves file null, as the assignment never happens, so the sequence ends at
  // "open! " and no later step touches a null pointer.
  if (!file) return done;
  step("write", [&] { file->WriteAt(0, Bytes("XY")); });
  step("write", [&] { file->WriteAt(2, Bytes("ZZ")); });
  step("write", [&] { file->WriteAt(4, Bytes("WW")); });
  step("close", [&] { file->Close(); });
  // However the close went, the file is let go of.
  EXPECT_THROW(file->Length(), Failure);
  return done;
}

TEST(TestFileLayer, FaultsCountOverTheWholeRunAndStopTheirOperation) {
  struct Case {
    const char* what;
    std::function<void(TestFileLayer&)> arm;
    const char* done;
    // The number of the first operation that failed, counted from 1 over all kinds: the open is 1,
    // the writes 2 to 4, the close 5. With every write failing it stays 2, though 3 and 4 fail
    // too.
    int failed_at;
    // What the run leaves of "abcdef". A write that fails outright changes nothing, so losing "ZZ"
    // at 2 gives "XYcdWW"; one stopped after a single byte keeps that byte and gives "XYZdWW".
    const char* contents;
  };
  const Case cases[] = {
      {"the open", [](TestFileLayer& f) { f.FailOperation(1); }, "open! ", 1, "abcdef"},
      {"operation 3", [](TestFileLayer& f) { f.FailOperation(3); },
       "open write write! write close ", 3, "XYcdWW"},
      {"the second write", [](TestFileLayer& f) { f.FailNth(FileOperation::Write, 2); },
       "open write write! write close ", 3, "XYcdWW"},
      {"every write", [](TestFileLayer& f) { f.FailEvery(FileOperation::Write); },
       "open write! write! write! close ", 2, "abcdef"},
      {"a write stopping short", [](TestFileLayer& f) { f.ShortWriteAt(3, 1); },
       "open write write! write close ", 3, "XYZdWW"},
      {"the close", [](TestFileLayer& f) { f.FailEvery(FileOperation::Close); },
       "open write write write close! ", 5, "XYZZWW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFileLayer files(Bytes("abcdef"));
    files.log.push_back({FileOperation::Flush});  // clearing the log must not shift the count
    files.log.clear();
    c.arm(files);
    EXPECT_EQ(RunTheSequence(files), c.done);
    EXPECT_TRUE(files.Failed());
    EXPECT_EQ(files.FailedAt(), c.failed_at);
    EXPECT_EQ(files.contents, Bytes(c.contents));
  }
}

TEST(TestFileLayer, HooksRunOnlyWhereNoFaultStoppedTheOperationAndMayThrowAnything) {
  TestFileLayer files(Bytes("abcdef"));
  std::vector<FileOp> seen;
  files.OnOperation(FileOperation::Write, [&](const FileOp& op) { seen.push_back(op); });
  files.FailNth(FileOperation::Write, 1);
  auto file = files.OpenSaveFile();
  EXPECT_THROW(file->WriteAt(0, Bytes("X")), Failure);
  file->WriteAt(1, Bytes("Y"));
  // The first write was stopped by the fault, so the hook saw just the second, and "X" never
  // reached the contents.
  EXPECT_EQ(seen, (std::vector<FileOp>{{FileOperation::Write, 1, 1}}));
  EXPECT_EQ(files.contents, Bytes("aYcdef"));

  files.OnOperation(FileOperation::Read, [](const FileOp&) { throw std::bad_alloc(); });
  std::array<std::uint8_t, 1> one{};
  // What a hook throws comes out as it is, not turned into a Failure.
  EXPECT_THROW(file->ReadAt(0, one), std::bad_alloc);
  files.OnOperation(FileOperation::Open,
                    [](const FileOp&) { throw HostStop{HostStop::Reason::Signal}; });
  EXPECT_THROW(files.OpenSaveFile(), HostStop);
  // Operations stopped by a fault or by a throwing hook are logged like the rest, so the log
  // counts attempts and not successes.
  EXPECT_EQ(files.Kinds(), (std::vector<FileOperation>{FileOperation::Open, FileOperation::Write,
                                                       FileOperation::Write, FileOperation::Read,
                                                       FileOperation::Open}));
}

}  // namespace
}  // namespace qvs::test
