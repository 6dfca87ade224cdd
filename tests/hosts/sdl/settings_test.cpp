// The window's settings file.
#include "hosts/sdl/settings.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "file_test_support.h"
#include "support/temp_dir.h"

namespace qvs::test {
namespace {

namespace fs = std::filesystem;

// An absolute path on this system ("/games/one", "C:\games\one").
fs::path Absolute(const std::u8string& relative) {
  // The root comes from the current folder because on Windows a path needs its drive to be
  // absolute, and ParseSettings drops a game folder that is relative.
  return fs::current_path().root_path() / fs::path(relative);
}

// u8string gives UTF-8 on every system, but its char8_t text does not convert to std::string, so
// it is copied unit by unit.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

TEST(SdlSettings, WhatIsWrittenIsReadBack) {
  // Each field appears both set and unset. The folder "a=b" has an equals sign in its value, so a
  // line may be split only at its first one.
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
  // A value that is refused leaves its own field unset and does not spoil the rest of the text.
  // The three bad sizes share one text because none of them may leave a size behind; the first has
  // letters O in place of zeros.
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

TEST(SdlSettings, AFolderWithALineBreakInItsNameIsNotRemembered) {
  // Written as it is, the name would break into two lines, and the first would read back as the
  // absolute but wrong folder games/two. The folder is left out and the scale still kept.
  const std::string text =
      FormatSettings({Absolute(u8"games/two\nlines"), ScaleMode::Fill, std::nullopt});
  EXPECT_EQ(text.find("two"), std::string::npos);
  EXPECT_EQ(ParseSettings(text), (Settings{std::nullopt, ScaleMode::Fill, std::nullopt}));
}

TEST(SdlSettings, SavedWholeIntoAFolderItMakesAndReplacedInOneStep) {
  test::TempDir dir;
  const fs::path file = dir / "config" / "qvsedit" / "settings.ini";
  std::string why;
  // A file that does not exist yet is no error: it loads as default settings.
  auto none = LoadSettings(file, &why);
  ASSERT_TRUE(none.has_value()) << why;
  EXPECT_EQ(*none, Settings{});

  const Settings first{Absolute(u8"games/one"), ScaleMode::Fill, WindowSize{1024, 768}};
  ASSERT_TRUE(SaveSettings(file, first, &why)) << why;
  const Settings second{Absolute(u8"games/two"), ScaleMode::Whole, std::nullopt};
  ASSERT_TRUE(SaveSettings(file, second, &why)) << why;
  auto loaded = LoadSettings(file, &why);
  ASSERT_TRUE(loaded.has_value()) << why;
  // The second settings have no window size, so equality also shows that the 1024x768 of the first
  // save is gone: a save replaces the file and does not merge into it.
  EXPECT_EQ(*loaded, second);
  // Nothing is left beside it.
  EXPECT_EQ(test::EntryNames(file.parent_path()), std::vector<std::string>{"settings.ini"});
}

TEST(SdlSettings, AFolderThatCannotBeMadeIsAnErrorNotACrash) {
  test::TempDir dir;
  test::WriteFile(dir / "config", "a file where the folder should be");
  std::string why;
  // "config" is a plain file, so no folder can be made below it.
  EXPECT_FALSE(SaveSettings(dir / "config" / "qvsedit" / "settings.ini", Settings{}, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(test::ReadFile(dir / "config"), "a file where the folder should be");
}

}  // namespace
}  // namespace qvs::test
