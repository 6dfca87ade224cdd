// At every step of a save (S, or the reserve tool), something else is done
// to the folder while the save waits there: a second QVSEDIT starts and
// writes, or the game saves its turn (in place, or by moving a new file
// onto the name). Whatever the step, nothing mixed is left and nothing is
// reported saved that is not.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/script/script_host.h"

#include "editor_test_support.h"
#include "support/map_geometry.h"
#include "support/save_diff.h"
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::test {
namespace {

std::string ClickAt(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Corner stars fix the scale at 1: a star's galaxy point is its pixel.
std::vector<StarSpec> Stars() {
  std::vector<StarSpec> stars = CornerStars();
  for (int i = 0; i < 2; ++i) {
    StarSpec s;
    s.x = 100 + 120 * i, s.y = 150 + 90 * i;
    stars.push_back(s);
  }
  return stars;
}

const std::string kSession = "key 2\n" + ClickAt(100, 150) + ClickAt(560, RowY(4)) +
                             "type 61\nkey Enter\n" + ClickAt(220, 240) + ClickAt(560, RowY(4)) +
                             "type 62\nkey Enter\nkey S\nkey x\n";
const std::string kReserve = "key 3\ntype 250\nkey Enter\nwait 2500\nkey Enter\nkey 5\n";
// The second QVSEDIT: the reserve, adding another amount.
const std::string kOther = "key 3\ntype 7\nkey Enter\nwait 2500\nkey Enter\nkey 5\n";

struct Writer {
  const char* name;
  const std::string* script;
};
const Writer kWriters[] = {{"Session", &kSession}, {"Reserve", &kReserve}};

std::vector<std::uint8_t> Read(const std::filesystem::path& path) {
  return ReadWholeFile(path.string());
}

RunResult RunIn(const std::filesystem::path& dir, const std::string& script,
                FileLayer* files = nullptr) {
  RunOptions options;
  options.dir = dir;
  options.files = files;
  return RunScript(script, options);
}

// Where two files first differ, for a failure's message.
std::string DescribeDifference(const std::vector<std::uint8_t>& a,
                               const std::vector<std::uint8_t>& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "first difference at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" +
         std::to_string(b.size());
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class SaveStepsTest : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override { original_ = ImageOf(Stars()).bytes(); }

  // The file after `scripts` run one after the other on the original.
  std::vector<std::uint8_t> After(const std::vector<const std::string*>& scripts) {
    TempDir dir;
    WriteWholeFile((dir / "SAVE7.GAM").string(), original_);
    for (const std::string* script : scripts)
      EXPECT_EQ(RunIn(dir.path(), *script).end, RunEnd::Quit);
    return Read(dir / "SAVE7.GAM");
  }

  // How many file operations the writer makes undisturbed, and which is
  // the last look at the file (its read, one byte past the end) before
  // the first write: after it, nothing can see the game's turn before the
  // write does.
  int Steps(int* last_look = nullptr) {
    TempDir dir;
    WriteWholeFile((dir / "SAVE7.GAM").string(), original_);
    auto disk = MakeDirectoryFileLayer(dir.path());
    TestFileLayer files(*disk);
    EXPECT_EQ(RunIn(dir.path(), *GetParam().script, &files).end, RunEnd::Quit);
    if (last_look) {
      *last_look = 0;
      for (std::size_t i = 0; i < files.log.size(); ++i) {
        if (files.log[i].kind == FileOperation::Write) break;
        if (files.log[i].kind == FileOperation::Read && files.log[i].size == original_.size() + 1)
          *last_look = static_cast<int>(i) + 1;
      }
    }
    return files.OperationCount();
  }

  std::vector<std::uint8_t> original_;
};

TEST_P(SaveStepsTest, ASecondQvseditAtEveryStepNeitherMixesNorUndoesTheSave) {
  const std::vector<std::uint8_t> first_alone = After({GetParam().script});
  const std::vector<std::uint8_t> second_alone = After({&kOther});
  const std::vector<std::uint8_t> both = After({GetParam().script, &kOther});
  const int steps = Steps();
  int refused_by_the_lock = 0;
  for (int k = 1; k <= steps; ++k) {
    SCOPED_TRACE("the second started at step " + std::to_string(k));
    TempDir dir;
    WriteWholeFile((dir / "SAVE7.GAM").string(), original_);
    auto disk = MakeDirectoryFileLayer(dir.path());
    TestFileLayer files(*disk);
    RunResult second;
    std::vector<FileOp> seen;
    files.OnAnyOperation([&](const FileOp& op) {
      seen.push_back(op);
      if (files.OperationCount() == k) second = RunIn(dir.path(), kOther);
    });
    const RunResult first = RunIn(dir.path(), *GetParam().script, &files);
    const bool first_saved = first.end == RunEnd::Quit;
    const bool second_saved = second.end == RunEnd::Quit;
    const std::vector<std::uint8_t> now = Read(dir / "SAVE7.GAM");
    if (first_saved && second_saved) {
      EXPECT_TRUE(now == both) << "both said saved";
    } else if (first_saved) {
      EXPECT_TRUE(now == first_alone) << second.error;
    } else if (second_saved) {
      EXPECT_TRUE(now == second_alone) << first.error;
    } else {
      ADD_FAILURE() << "neither saved: " << first.error << " / " << second.error;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "SAVE7.JNL"));
    for (const RunResult* failed : {&first, static_cast<const RunResult*>(&second)}) {
      if (failed->end == RunEnd::Quit) continue;
      EXPECT_TRUE(Has(failed->error, "another QVSEDIT is saving this galaxy") ||
                  Has(failed->error, "changed since it was read"))
          << failed->error;
    }
    if (Has(second.error, "another QVSEDIT is saving this galaxy")) ++refused_by_the_lock;
  }
  EXPECT_GT(refused_by_the_lock, 0) << "no step fell inside the save; the test proves nothing";
}

enum class Game { InPlace, MovedOnto };

TEST_P(SaveStepsTest, TheGameSavingAtEveryStepIsToldTrulyNeverAsASave) {
  const std::vector<std::uint8_t> saved = After({GetParam().script});
  int last_look = 0;
  const int steps = Steps(&last_look);
  ASSERT_GT(last_look, 0);
  for (const Game game : {Game::InPlace, Game::MovedOnto}) {
    for (int k = 1; k <= steps; ++k) {
      SCOPED_TRACE(std::string(game == Game::InPlace ? "in place" : "moved onto the name") +
                   ", at step " + std::to_string(k));
      TempDir dir;
      const std::filesystem::path path = dir / "SAVE7.GAM";
      WriteWholeFile(path.string(), original_);
      auto disk = MakeDirectoryFileLayer(dir.path());
      TestFileLayer files(*disk);
      // The game's turn: a letter of the first star's name changed, which
      // neither writer writes and nothing on the map depends on.
      constexpr std::size_t kTurnByte = 1;
      std::vector<std::uint8_t> turn = original_;
      turn[kTurnByte] ^= 0x01;
      FileOperation at = FileOperation::Open;
      bool move_refused = false;
      files.OnAnyOperation([&](const FileOp& op) {
        if (files.OperationCount() != k) return;
        at = op.kind;
        if (game == Game::InPlace) {
          std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
          out.seekp(static_cast<std::streamoff>(kTurnByte));
          out.put(static_cast<char>(turn[kTurnByte]));
        } else {
          WriteWholeFile((dir / "new").string(), turn);
          // Windows refuses to move a file onto an open one's name: the
          // game cannot save there meanwhile either.
          std::error_code refused;
          std::filesystem::rename(dir / "new", path, refused);
          move_refused = static_cast<bool>(refused);
        }
      });
      const RunResult result = RunIn(dir.path(), *GetParam().script, &files);
      if (move_refused) continue;
      const std::vector<std::uint8_t> now = Read(path);
      std::vector<std::uint8_t> merged = saved;
      merged[kTurnByte] = turn[kTurnByte];
      if (result.end == RunEnd::Quit) {
        // Saved: the turn came before the load, so the edits went into it,
        // or after the save's last look at the file, when the game's save
        // follows the editor's.
        const bool late = at == FileOperation::JournalRemove || at == FileOperation::Close;
        EXPECT_TRUE(now == merged || (late && game == Game::MovedOnto && now == turn))
            << at << " " << DescribeDifference(now, merged);
        continue;
      }
      const std::string& why = result.error;
      // A turn up to the last look before the first patch, one while the
      // journal is written and synced among them: the save writes nothing.
      if (k <= last_look || at == FileOperation::JournalWrite) {
        EXPECT_TRUE(Has(why, "nothing written")) << at << ": " << why;
      }
      if (Has(why, "nothing written")) {
        EXPECT_TRUE(now == turn) << why;
        EXPECT_FALSE(std::filesystem::exists(dir / "SAVE7.JNL")) << why;
      } else if (Has(why, "was replaced while it was being saved")) {
        EXPECT_TRUE(now == turn) << why;
      } else if (Has(why, "was written by another program while it was being saved")) {
        EXPECT_TRUE(std::filesystem::exists(dir / "SAVE7.JNL")) << why;
      } else {
        ADD_FAILURE() << "an end that says nothing of the game: " << why;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveStepsTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvs::test
