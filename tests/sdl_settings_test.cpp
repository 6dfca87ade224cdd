// The window's settings file, the start folder and the full-screen scale.
#include <gtest/gtest.h>

#include <deque>

#include "file_test_support.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/scaling.h"
#include "hosts/sdl/settings.h"
#include "hosts/sdl/start_folder.h"
#include "support/temp_dir.h"

namespace qvs::test {
namespace {

namespace fs = std::filesystem;

// An absolute path on this system ("/games/one", "C:\games\one").
fs::path Absolute(const std::u8string& relative) {
  // Taking the root from the current folder brings in the drive on Windows. The relative part must
  // not begin with a root of its own, since joining would then replace this one. The result is
  // only a name; nothing is created.
  return fs::current_path().root_path() / fs::path(relative);
}

std::string Utf8(const fs::path& path) {
  // In C++20 u8string holds char8_t, which does not convert to std::string, so the bytes are
  // copied over one by one with their UTF-8 encoding unchanged.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

TEST(SdlSettings, WhatIsWrittenIsReadBack) {
  // The fields are the game folder, the scale and the window size, each of which may be absent.
  // The folder "a=b" checks that a line is split only at its first equals sign, and the umlaut
  // that names survive as UTF-8.
  const Settings cases[] = {
      {},
      {Absolute(u8"home/p/Spielst\u00e4nde/quelvast"), ScaleMode::Fill, WindowSize{1280, 960}},
      {std::nullopt, ScaleMode::Whole, std::nullopt},
      {Absolute(u8"games/a=b"), std::nullopt, WindowSize{640, 480}},
  };
  for (const Settings& settings : cases)
    EXPECT_EQ(ParseSettings(FormatSettings(settings)), settings) << FormatSettings(settings);
}

TEST(SdlSettings, ReadsLenientlyPassingOverWhatItDoesNotKnow) {
  struct Case {
    const char* what;
    std::string text;
    Settings expected;
  };
  // A value that cannot be used leaves its setting unset and does not disturb the other lines. The
  // carriage return must be cut off, or "fill" would not be recognised. The three bad sizes, the
  // first of them with letters O for zeros, share one text, so accepting even one would show up.
  const Case cases[] = {
      {"CRLF lines and comments",
       "# x\r\nscale=fill\r\nwindow-size=800x600\r\n",
       {std::nullopt, ScaleMode::Fill, WindowSize{800, 600}}},
      {"unknown names and lines without =",
       "colour=red\nnonsense\nscale=fill",
       {std::nullopt, ScaleMode::Fill, std::nullopt}},
      {"an unknown scale", "scale=huge\n", {}},
      {"a window smaller than the picture", "window-size=320x200\n", {}},
      {"a window past any desktop", "window-size=99999x480\n", {}},
      {"a size that is no number",
       "window-size=8OOx600\nwindow-size=800x\nwindow-size=-700x600\n",
       {}},
      {"a relative folder", "game-folder=games/quelvast\n", {}},
      {"the last of two wins",
       "scale=fill\nscale=whole\n",
       {std::nullopt, ScaleMode::Whole, std::nullopt}},
      {"no final line end",
       "game-folder=" + Utf8(Absolute(u8"g")),
       {Absolute(u8"g"), std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSettings(c.text), c.expected) << c.what;
}

// The file holds one setting per line, so this name would spill into a second line and read back
// as a different folder. It is left out whole, and the scale beside it is still written.
TEST(SdlSettings, AFolderWithALineBreakInItsNameIsNotRemembered) {
  const std::string text =
      FormatSettings({Absolute(u8"games/two\nlines"), ScaleMode::Fill, std::nullopt});
  EXPECT_EQ(text.find("two"), std::string::npos);
  EXPECT_EQ(ParseSettings(text), (Settings{std::nullopt, ScaleMode::Fill, std::nullopt}));
}

TEST(SdlSettings, SavedWholeIntoAFolderItMakesAndReplacedInOneStep) {
  test::TempDir dir;
  const fs::path file = dir / "config" / "qvsedit" / "settings.ini";
  std::string why;
  // No file exists yet, which is the normal first start: loading succeeds and gives the defaults.
  auto none = LoadSettings(file, &why);
  ASSERT_TRUE(none.has_value()) << why;
  EXPECT_EQ(*none, Settings{});

  const Settings first{Absolute(u8"games/one"), ScaleMode::Fill, WindowSize{1024, 768}};
  // Neither "config" nor "qvsedit" exists at this point, so saving has to create both.
  ASSERT_TRUE(SaveSettings(file, first, &why)) << why;
  // Leaves out the window size on purpose. If the 1024x768 of the first save survived, the file
  // would have been merged rather than replaced.
  const Settings second{Absolute(u8"games/two"), ScaleMode::Whole, std::nullopt};
  ASSERT_TRUE(SaveSettings(file, second, &why)) << why;
  auto loaded = LoadSettings(file, &why);
  ASSERT_TRUE(loaded.has_value()) << why;
  EXPECT_EQ(*loaded, second);
  // Nothing is left beside it.
  EXPECT_EQ(test::EntryNames(file.parent_path()), std::vector<std::string>{"settings.ini"});
}

TEST(SdlSettings, AFolderThatCannotBeMadeIsAnErrorNotACrash) {
  test::TempDir dir;
  // A plain file in the place of the parent folder makes creating the folders fail on every
  // system, whatever rights the user has.
  test::WriteFile(dir / "config", "a file where the folder should be");
  std::string why;
  EXPECT_FALSE(SaveSettings(dir / "config" / "qvsedit" / "settings.ini", Settings{}, &why));
  EXPECT_FALSE(why.empty());
  // The file that was in the way must not be replaced or emptied by the attempt.
  EXPECT_EQ(test::ReadFile(dir / "config"), "a file where the folder should be");
}

TEST(SdlGameFolder, HoldsASaveFileNamedInAnyCaseButNotAFolderSoNamed) {
  test::TempDir dir;
  // Each spelling gets a folder of its own, because on a file system that ignores case two of them
  // in one folder would be the same file.
  fs::create_directories(dir / "upper");
  test::WriteFile(dir / "upper" / "SAVE7.GAM", "x");
  fs::create_directories(dir / "mixed");
  test::WriteFile(dir / "mixed" / "sAvE7.gAm", "x");
  fs::create_directories(dir / "other");
  test::WriteFile(dir / "other" / "SAVE6.GAM", "x");
  // Creates a directory with the save file's name, which must not count as a save file.
  fs::create_directories(dir / "folder-so-named" / "SAVE7.GAM");
  EXPECT_TRUE(HoldsSaveFile(dir / "upper"));
  EXPECT_TRUE(HoldsSaveFile(dir / "mixed"));
  EXPECT_FALSE(HoldsSaveFile(dir / "other"));
  EXPECT_FALSE(HoldsSaveFile(dir / "folder-so-named"));
  // A folder that does not exist simply holds none; the question must not throw.
  EXPECT_FALSE(HoldsSaveFile(dir / "absent"));
}

// The dialog's answers in turn, and what was said in between.
struct FakeDesktop {
  // Answers are taken from the front, and an empty one stands for Cancel.
  std::deque<std::optional<fs::path>> answers;
  std::vector<std::string> said;
  int asked = 0;
  std::vector<fs::path> with_save_file;

  // The three functions keep a pointer to this object, so it must outlive the choices and stay
  // where it is while they are in use.
  StartFolderChoices Choices() {
    StartFolderChoices c;
    c.ask = [this]() -> std::optional<fs::path> {
      ++asked;
      // Running out of answers acts as Cancel, so a chooser that asks too often still comes to an
      // end, and the count in asked gives it away.
      if (answers.empty()) return std::nullopt;
      auto a = answers.front();
      answers.pop_front();
      return a;
    };
    c.tell = [this](const std::string& s) { said.push_back(s); };
    c.holds_save_file = [this](const fs::path& p) {
      // Looks only in the list, never on disk, so the folders in the test need not exist.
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
  // Only a folder picked in the dialog is refused aloud. A remembered one without its file leads
  // straight to the dialog, with one question and no refusal. In the last row two wrong picks and
  // a Cancel make three questions and two refusals.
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
    // One sentence is expected for each refusal; the loop then checks that each names the folder
    // that was refused.
    ASSERT_EQ(desktop.said.size(), c.refusals) << c.what;
    for (const std::string& sentence : desktop.said)
      EXPECT_EQ(sentence, NoSaveFileSentence(empty)) << c.what;
  }
  EXPECT_NE(NoSaveFileSentence(empty).find("/home/p/Downloads holds no SAVE7.GAM"),
            std::string::npos);
}

// Full screen or a window of any size (maximised, resized) alike.
TEST(SdlPictureScale, FillsWhereAWholeScaleLeavesAThirdOfTheHeightBlackOrMore) {
  struct Case {
    ScaleMode chosen;
    int w, h;
    ScaleMode drawn;
  };
  // The picture is 640x480, and the largest whole multiple that fits both ways decides. At
  // 1280x720 that is one, leaving 240 of 720 rows black, exactly a third, so it fills. At 720x719
  // it is 239 of 719, just less, so it stays whole. Where not even one fits, as at 600x400 or 0x0,
  // the choice is left as it is.
  const Case cases[] = {
      {ScaleMode::Whole, 1366, 768, ScaleMode::Fill},    // 480 of 768
      {ScaleMode::Whole, 1280, 720, ScaleMode::Fill},    // 480 of 720
      {ScaleMode::Whole, 1920, 1080, ScaleMode::Whole},  // 960 of 1080
      {ScaleMode::Whole, 1024, 768, ScaleMode::Fill},    // 480 of 768
      {ScaleMode::Whole, 640, 480, ScaleMode::Whole},
      {ScaleMode::Whole, 1280, 960, ScaleMode::Whole},   // a window at its start size
      {ScaleMode::Whole, 1000, 700, ScaleMode::Whole},   // 480 of 700
      {ScaleMode::Whole, 1280, 1024, ScaleMode::Whole},  // 960 of 1024
      {ScaleMode::Whole, 720, 719, ScaleMode::Whole},    // just under a third
      {ScaleMode::Whole, 1600, 1200, ScaleMode::Whole},  // 960 of 1200
      {ScaleMode::Fill, 1920, 1080, ScaleMode::Fill},
      {ScaleMode::Whole, 600, 400, ScaleMode::Whole},  // smaller than the picture
      {ScaleMode::Whole, 0, 0, ScaleMode::Whole},
  };
  // The false says that the scale was not asked for explicitly, which is what allows it to be
  // changed.
  for (const Case& c : cases)
    EXPECT_EQ(ScaleModeFor(c.chosen, false, c.w, c.h), c.drawn) << c.w << "x" << c.h;
  // Asked for in so many words, a whole scale stays.
  EXPECT_EQ(ScaleModeFor(ScaleMode::Whole, true, 1366, 768), ScaleMode::Whole);
}

// A blink redraws only the cursor's cells: where they land in the window,
// and the whole blocks that show them.
TEST(SdlPartialRedraw, TheCellsOutputPixelsWidenedAndKeptInsideThePicture) {
  const PixelRect target{0, 0, 1280, 960};
  struct Case {
    PixelRect area;
    int margin;
    PixelRect output;
  };
  // Edges are scaled, rounded outwards, widened by the margin and then cut to the target. In the
  // first row 532.8 and 537.6 become 532 and 538, and with the margin 529 and 541, a height of 12.
  // Across, 0 to 16 widens to -3 to 19 and is cut to 0 to 19.
  const Case cases[] = {
      {{0, 222, 8, 2}, 3, {0, 529, 19, 12}},  // 400 rows onto 960: 532.8 to 537.6
      {{8, 14, 8, 2}, 0, {16, 33, 16, 6}},
      {{632, 398, 8, 2}, 3, {1261, 952, 19, 8}},  // the corner: cut at the picture's edge
      {{0, 0, 0, 0}, 3, {}},                      // nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(OutputRectOf(c.area, 640, 400, target, c.margin), c.output)
        << c.area.x << "," << c.area.y;
  // A picture centred in a wider window.
  EXPECT_EQ(OutputRectOf({0, 0, 640, 480}, 640, 480, {320, 60, 1280, 960}, 2),
            (PixelRect{320, 60, 1280, 960}));
}

TEST(SdlPartialRedraw, WholeBlocksCoverTheDamageAndNameTheSourceTheyShow) {
  struct Case {
    PixelRect damage, target;
    // Output pixels per source pixel, across and down.
    int sx, sy;
    BlockCopy copy;
  };
  // Damage is taken relative to the target's corner and rounded out to whole source pixels. In the
  // third row 325 - 320 = 5, so 5 to 9 at two per pixel covers source columns 2 to 5. That is
  // three columns, drawn from 320 + 4 = 324 and six wide. The copy names the source part first and
  // then where it lands.
  const Case cases[] = {
      {{0, 529, 19, 12}, {0, 0, 1280, 960}, 2, 1, {{0, 529, 10, 12}, {0, 529, 20, 12}}},
      {{5, 7, 3, 3}, {0, 0, 1280, 960}, 2, 2, {{2, 3, 2, 2}, {4, 6, 4, 4}}},
      {{325, 60, 4, 4}, {320, 60, 1280, 960}, 2, 2, {{2, 0, 3, 2}, {324, 60, 6, 4}}},
      {{0, 0, 0, 0}, {0, 0, 640, 480}, 1, 1, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WholeBlocksOf(c.damage, c.target, c.sx, c.sy), c.copy)
        << c.damage.x << "," << c.damage.y;
}

}  // namespace
}  // namespace qvs::test
