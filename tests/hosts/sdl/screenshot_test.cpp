// The screenshot key's file: its name, its folder, and its picture.
#include "hosts/sdl/screenshot.h"

#include <gtest/gtest.h>

#include "hosts/images/png_file.h"
#include "os/user_folders.h"

#include "file_test_support.h"
#include "support/input_queue_host.h"
#include "support/temp_dir.h"

namespace qvs::test {
namespace {

namespace fs = std::filesystem;

// Checks how a screenshot gets its file name, how the pictures folder is found in the text of a
// user-dirs file, and that saving writes a PNG of the rendered screen. The tests pass in the time,
// the home folder and the text themselves, so the results they compare do not depend on the clock
// or on the user's own settings.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so January 2027 is stored as 127 and 0.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(SdlScreenshot, NamedWithTheTimeInCharactersEverySystemTakes) {
  EXPECT_EQ(ScreenshotName(At(2027, 1, 2, 3, 4, 5)), "qvsedit-2027-01-02-030405.png");
  // Second 60 is a leap second, which std::tm allows; it must stay 60 and not roll over into the
  // next year.
  EXPECT_EQ(ScreenshotName(At(1999, 12, 31, 23, 59, 60)), "qvsedit-1999-12-31-235960.png");
}

TEST(SdlScreenshot, ThePicturesFolderAsUserDirsNamesIt) {
  const fs::path home = "/home/p";
  struct Case {
    const char* what;
    std::string text;
    std::optional<fs::path> folder;
  };
  // fs::path tells /home/p from /home/p/, so "home itself" passes only if the slash after $HOME
  // leaves no trailing separator in the result.
  const Case cases[] = {
      {"under home",
       "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       fs::path("/home/p/Bilder")},
      {"absolute", "XDG_PICTURES_DIR=\"/data/pictures\"\n", fs::path("/data/pictures")},
      {"home itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", home},
      {"not named", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
      {"relative is no folder", "XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
      {"$HOMEWORK is not $HOME", "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
      {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PicturesDirFromUserDirs(c.text, home), c.folder) << c.what;
}

TEST(SdlScreenshot, WritesTheScreenAsTheScriptedHostDoesWithoutOverwriting) {
  test::TempDir dir;
  test::InputQueueHost host;
  Pc pc{host};
  pc.mode = ScreenMode::Text;
  pc.text.SetPosition(1, 1);
  pc.text.PutChar('Q');
  const std::tm when = At(2027, 1, 2, 3, 4, 5);
  const fs::path folder = dir / "Pictures" / "new";  // made when missing
  std::string why;
  auto first = SaveScreenshot(pc, folder, when, &why);
  ASSERT_TRUE(first) << why;
  EXPECT_EQ(*first, folder / "qvsedit-2027-01-02-030405.png");
  // The same second gives the same name, so the second picture must take the suffix -2 and leave
  // the first in place.
  auto second = SaveScreenshot(pc, folder, when, &why);
  ASSERT_TRUE(second) << why;
  EXPECT_EQ(*second, folder / "qvsedit-2027-01-02-030405-2.png");

  std::vector<PngNote> notes;
  auto picture = ReadPng(*first, &notes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 640);
  EXPECT_EQ(picture->height, 400);  // the text screen, as the scripted host writes it
  // Nothing was typed or drawn since the save, so rendering again must give the pixels in the
  // file.
  EXPECT_EQ(picture->pixels, RenderScreen(pc).pixels);

  // A file where the folder should be: an error, no crash.
  test::WriteFile(dir / "blocked", "x");
  EXPECT_FALSE(SaveScreenshot(pc, dir / "blocked", when, &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace qvs::test
