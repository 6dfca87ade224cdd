// The folder the window starts in: the remembered one, else the dialog's.
#include "hosts/sdl/start_folder.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

namespace fs = std::filesystem;

// The dialog's answers in turn, and what was said in between.
struct FakeDesktop {
  // An entry without a path stands for Cancel.
  std::deque<std::optional<fs::path>> answers;
  std::vector<std::string> said;
  int asked = 0;
  std::vector<fs::path> with_save_file;

  // The three functions hold a pointer to this object, so it must stay in place and outlive the
  // choices made from it.
  StartFolderChoices Choices() {
    StartFolderChoices c;
    c.ask = [this]() -> std::optional<fs::path> {
      // Counted before the answers are looked at, so a question too many shows in the count even
      // when no answer is left.
      ++asked;
      // Running out of answers acts as Cancel, which lets a dialog loop that asks too often come
      // to an end.
      if (answers.empty()) return std::nullopt;
      auto a = answers.front();
      answers.pop_front();
      return a;
    };
    c.tell = [this](const std::string& s) { said.push_back(s); };
    // Compares paths with a list and never looks at the disk, so the folders in the cases need not
    // exist.
    c.holds_save_file = [this](const fs::path& p) {
      return std::find(with_save_file.begin(), with_save_file.end(), p) != with_save_file.end();
    };
    return c;
  }
};

TEST(SdlStartFolder, TheRememberedFolderThenTheDialogUntilAFolderWithASaveFileOrCancel) {
  const fs::path game = "/games/quelvast", empty = "/home/p/Downloads";
  struct Case {
    const char* what;
    std::optional<fs::path> remembered;
    std::deque<std::optional<fs::path>> answers;
    std::optional<fs::path> expected;
    int asked;
    std::size_t refusals;
  };
  // In the last case the empty folder is chosen twice and then Cancel: three questions, two
  // refusals, no folder. A remembered folder that lost its file leads to the dialog without a
  // refusal being told.
  const Case cases[] = {
      {"the remembered folder, no dialog", game, {}, game, 0, 0},
      {"nothing remembered: the chosen one", std::nullopt, {game}, game, 1, 0},
      {"the remembered one lost its file", empty, {game}, game, 1, 0},
      {"Cancel stays where it is", std::nullopt, {std::nullopt}, std::nullopt, 1, 0},
      {"a folder without one is refused, then the right one",
       std::nullopt,
       {empty, game},
       game,
       2,
       1},
      {"refused twice, then Cancel",
       std::nullopt,
       {empty, empty, std::nullopt},
       std::nullopt,
       3,
       2},
  };
  for (const Case& c : cases) {
    FakeDesktop desktop;
    desktop.answers = c.answers;
    desktop.with_save_file = {game};
    EXPECT_EQ(ChooseStartFolder(c.remembered, desktop.Choices()), c.expected) << c.what;
    EXPECT_EQ(desktop.asked, c.asked) << c.what;
    ASSERT_EQ(desktop.said.size(), c.refusals) << c.what;
    // The only folder the cases ever have refused is the empty one, so each sentence must name it.
    for (const std::string& sentence : desktop.said)
      EXPECT_EQ(sentence, NoSaveFileSentence(empty)) << c.what;
  }
  EXPECT_NE(NoSaveFileSentence(empty).find("/home/p/Downloads holds no SAVE7.GAM"),
            std::string::npos);
}

}  // namespace
}  // namespace qvs::test
