// The save file changed by someone else between loading and writing: the
// game saving its turn in place, another editor, a sync tool replacing or
// removing the file, before S or while the backup is being made. Nothing
// may be written into a file that is not, byte for byte, the one loaded.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/layout.h"
#include "savegame/save_image.h"
#include "hosts/script/script_host.h"

#include "editor_test_support.h"
#include "savegame_fixture.h"
#include "support/save_diff.h"

namespace qvs::test {
namespace {

using namespace std::string_literals;
using test::FileOperation;

constexpr int kStars = 10;
constexpr int kEdited = 3;

enum class Outcome { Saved, Changed, Replaced };

// What another program does to the folder's SAVE7.GAM.
struct Meddling {
  const char* what;
  std::function<void(const std::filesystem::path& file)> act;
  Outcome outcome;
  bool removes = false;
};

void Patch(const std::filesystem::path& file, std::int64_t pos, std::uint8_t byte) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(pos);
  out.put(static_cast<char>(byte));
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  return test::ReadWholeFile(file.string());
}

const Meddling kMeddlings[] = {
    {"nothing", [](const auto&) {}, Outcome::Saved},
    {"the same bytes written again in place",
     [](const auto& f) { test::WriteWholeFile(f.string(), Bytes(f)); }, Outcome::Saved},
    // A game saving its turn rewrites the file in place: same file, new bytes.
    {"another star changed in place",
     [](const auto& f) { Patch(f, layout::StarRecordOffset(9) + 26, 0x55); }, Outcome::Changed},
    {"the edited star changed in place",
     [](const auto& f) { Patch(f, layout::StarRecordOffset(kEdited) + 60, 0x55); },
     Outcome::Changed},
    {"a byte no star holds changed",
     [](const auto& f) { Patch(f, layout::kPlanetaryReserve, 0x01); }, Outcome::Changed},
    {"the file grew",
     [](const auto& f) { std::ofstream(f, std::ios::app | std::ios::binary).put('x'); },
     Outcome::Changed},
    {"the file shrank",
     [](const auto& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) - 1); },
     Outcome::Changed},
    {"a copy moved onto the name",
     [](const auto& f) {
       std::filesystem::copy_file(f, f.string() + ".new");
       std::filesystem::rename(f.string() + ".new", f);
     },
     Outcome::Replaced},
    {"the file removed", [](const auto& f) { std::filesystem::remove(f); }, Outcome::Replaced,
     true},
};

class ChangedSinceReadTest : public test::LoggedSessionTest {
 protected:
  void SetUp() override {
    image = SaveImage::RandomFiller(23);
    image.SetStarCount(kStars);
    for (int s = 1; s <= kStars; ++s) image.SetStarName(s, "Star" + std::to_string(s) + "\0"s);
    image.WriteTo(dir.path());
  }
  std::filesystem::path File() const { return dir / "SAVE7.GAM"; }

  // Loads, edits star kEdited and saves; `meddle` runs where the test puts
  // it. Returns the failure's text, or nothing when the save went through.
  std::optional<std::string> EditAndSave() {
    try {
      OpenEditingSession(pc, files, names, session);
    } catch (const HostStop&) {
      ADD_FAILURE() << "loading waited for input";
      return std::nullopt;
    }
    session.galaxy.Star(StarField::StarChanged, kEdited) = 1;
    session.galaxy.Star(StarField::Factories, kEdited) = 321;
    host.PressAt(host.polls + 5, Key::Char('x'));
    try {
      SaveGalaxy(pc, session.galaxy, session.file);
    } catch (const ProgramEnded&) {
      return std::nullopt;
    } catch (const Failure& failure) {
      return std::string(failure.what());
    } catch (const HostStop&) {
      ADD_FAILURE() << "the save waited for input it was not given";
      return std::nullopt;
    }
    ADD_FAILURE() << "SaveGalaxy returned";
    return std::nullopt;
  }

  void Expect(const Meddling& m, const std::optional<std::string>& failure,
              const std::optional<std::vector<std::uint8_t>>& meddled) {
    const std::string name = File().string();
    switch (m.outcome) {
      case Outcome::Saved:
        EXPECT_EQ(failure, std::nullopt);
        EXPECT_EQ(files.Ops(FileOperation::Write).size(), 1u);
        EXPECT_EQ(SaveImage::FromFile(File()).StarFieldValue(kEdited, StarField::Factories), 321);
        return;
      case Outcome::Changed:
        EXPECT_EQ(failure, name +
                               " changed since it was read (saved by the game or another program); "
                               "nothing written");
        break;
      case Outcome::Replaced:
        EXPECT_EQ(failure, name + " was replaced since it was read; nothing written");
        break;
    }
    EXPECT_TRUE(files.Ops(FileOperation::Write).empty());
    // What the other program left stands as it left it.
    if (meddled) {
      EXPECT_TRUE(Bytes(File()) == *meddled);
    } else {
      EXPECT_FALSE(std::filesystem::exists(File()));
    }
  }

  std::optional<std::vector<std::uint8_t>> Meddled() const {
    if (!std::filesystem::exists(File())) return std::nullopt;
    return Bytes(File());
  }

  SaveImage image;
};

// Whether this system lets another program do `m` to a file held open:
// Windows refuses to move a file onto the name of an open one, and Wine
// removes an open file only once it is closed.
bool SystemLets(const Meddling& m) {
  test::TempDir dir;
  test::WriteWholeFile((dir / "SAVE7.GAM").string(), {1, 2, 3});
  auto held = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  try {
    m.act(dir / "SAVE7.GAM");
  } catch (const std::filesystem::filesystem_error&) {
    return false;
  }
  return !m.removes || !std::filesystem::exists(dir / "SAVE7.GAM");
}

TEST_F(ChangedSinceReadTest, ASaveWritesNothingIntoAFileChangedBetweenLoadingAndS) {
  for (const Meddling& m : kMeddlings) {
    SCOPED_TRACE(m.what);
    image.WriteTo(dir.path());
    std::filesystem::remove(dir / "SAVE7.BAK");
    files.log.clear();
    std::optional<std::vector<std::uint8_t>> meddled;
    // The first thing a save does is read the whole file (one byte past
    // its end) to compare: the moment just before is "after loading,
    // before S".
    if (!SystemLets(m)) continue;
    bool done = false;
    files.OnOperation(FileOperation::Read, [&](const FileOp& op) {
      if (done || op.size != image.bytes().size() + 1) return;
      done = true;
      m.act(File());
      meddled = Meddled();
    });
    const auto failure = EditAndSave();
    Expect(m, failure, meddled);
    if (m.outcome != Outcome::Saved) {
      EXPECT_FALSE(std::filesystem::exists(dir / "SAVE7.BAK"))
          << "nothing is backed up before the check";
    }
  }
}

TEST_F(ChangedSinceReadTest, ASaveWritesNothingIntoAFileChangedWhileTheBackupWasMade) {
  for (const Meddling& m : kMeddlings) {
    SCOPED_TRACE(m.what);
    image.WriteTo(dir.path());
    files.log.clear();
    std::optional<std::vector<std::uint8_t>> meddled;
    if (!SystemLets(m)) continue;
    files.OnOperation(FileOperation::Backup, [&](const auto&) {
      m.act(File());
      meddled = Meddled();
    });
    const auto failure = EditAndSave();
    Expect(m, failure, meddled);
    // The copy is of the file as it was loaded and checked, never of what
    // the other program was writing meanwhile.
    if (std::filesystem::exists(dir / "SAVE7.BAK")) {
      EXPECT_TRUE(Bytes(dir / "SAVE7.BAK") == image.bytes());
    }
  }
}

// Two editors open on one folder: the second save would undo the first's
// edit and back the first's file up over the only copy of the original.
TEST_F(ChangedSinceReadTest, OfTwoEditorsTheOneSavingSecondWritesNothing) {
  test::InputQueueHost other_host;
  Pc other_pc{other_host};
  NameTables other_names;
  EditingSession first;
  OpenEditingSession(other_pc, files, other_names, first);

  const auto second = EditAndSave();  // this one saves first
  ASSERT_EQ(second, std::nullopt);
  const auto saved = Bytes(File());
  EXPECT_TRUE(Bytes(dir / "SAVE7.BAK") == image.bytes());

  first.galaxy.Star(StarField::StarChanged, kEdited) = 1;
  first.galaxy.Star(StarField::Factories, kEdited) = 7;
  other_host.PressAt(other_host.polls + 5, Key::Char('x'));
  EXPECT_THROW(SaveGalaxy(other_pc, first.galaxy, first.file), Failure);
  EXPECT_TRUE(Bytes(File()) == saved) << "the first save's edit stays";
  EXPECT_TRUE(Bytes(dir / "SAVE7.BAK") == image.bytes())
      << "the original galaxy stays in the backup";
}

// The same through the scripted host, as a player would meet it: the
// failure end with its reason, the game's file as the game left it.
TEST(ChangedSinceReadScriptTest, TheGamesInPlaceSaveBetweenLoadingAndSIsKept) {
  test::TempDir dir;
  std::vector<test::StarSpec> stars = test::CornerStars();
  test::StarSpec star;
  star.x = 100, star.y = 100, star.name = "Mine", star.owner = 0;
  stars.push_back(star);
  test::ImageOf(stars).WriteTo(dir.path());
  const std::filesystem::path file = dir / "SAVE7.GAM";
  auto disk = MakeDirectoryFileLayer(dir.path());
  test::TestFileLayer files(*disk);
  std::vector<std::uint8_t> the_games;
  const std::size_t compared = std::filesystem::file_size(file) + 1;  // the save's first look
  files.OnOperation(FileOperation::Read, [&](const FileOp& op) {
    if (!the_games.empty() || op.size != compared) return;
    Patch(file, layout::StarRecordOffset(1) + 60, 0x42);  // the game's next turn
    the_games = Bytes(file);
  });
  RunOptions options;
  options.dir = dir.path();
  options.files = &files;
  const RunResult result = RunScript(
      "key 2\nclick 100 100 left\nclick 560 56 left\ntype 77\nkey Enter\nkey S\nkey x\n", options);
  EXPECT_EQ(result.end, RunEnd::Error);
  EXPECT_EQ(
      result.error,
      "qvsedit-run: " + file.string() +
          " changed since it was read (saved by the game or another program); nothing written");
  EXPECT_TRUE(Bytes(file) == the_games);
  EXPECT_FALSE(std::filesystem::exists(dir / "SAVE7.BAK"));
}

// The reserve read, then someone else adds to it before the total is written.
TEST(ChangedSinceReadReserveTest, AReserveChangedMeanwhileIsNotOverwritten) {
  test::TempDir dir;
  SaveImage image = SaveImage::RandomFiller(5, layout::kMinimumFileSize);
  image.SetReserve(100);
  image.WriteTo(dir.path());
  auto disk = MakeDirectoryFileLayer(dir.path());
  test::TestFileLayer files(*disk);
  SaveImage theirs = image;
  theirs.SetReserve(1100);  // another editor's +1000, written in place
  files.OnOperation(FileOperation::NameCheck, [&](const auto&) {
    test::WriteWholeFile((dir / "SAVE7.GAM").string(), theirs.bytes());
  });
  RunOptions options;
  options.dir = dir.path();
  options.files = &files;
  const RunResult result = RunScript("key 3\ntype 500\nkey Enter\nkey x\n", options);
  EXPECT_EQ(result.end, RunEnd::Error);
  EXPECT_EQ(
      result.error,
      "qvsedit-run: " + (dir / "SAVE7.GAM").string() +
          " changed since it was read (saved by the game or another program); nothing written");
  EXPECT_EQ(SaveImage::FromFile(dir / "SAVE7.GAM").Reserve(), 1100);
  EXPECT_TRUE(files.Ops(FileOperation::Write).empty());
}

}  // namespace
}  // namespace qvs::test
