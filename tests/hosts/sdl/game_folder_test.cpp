// The game folder named on the command line or dropped on the window,
// and the title that names it.
#include "hosts/sdl/game_folder.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "os/arguments.h"

#include "file_test_support.h"
#include "support/temp_dir.h"

namespace qvs::test {
namespace {

// Checks how a path becomes a game folder, using real files in a temporary directory.
// GameFolderFor turns a path into its folder, EnterGameFolder moves the process there, and both
// report a refusal through a string. The fixture serves these two; the title test needs only path
// text, and the HoldsSaveFile test builds folders of its own.
class SdlGameFolderTest : public ::testing::Test {
 protected:
  SdlGameFolderTest() {
    std::filesystem::create_directories(dir / "game");
    std::ofstream(dir / "game" / "Save7.Gam") << "x";
    std::ofstream(dir / "notes.txt") << "x";
  }
  test::TempDir dir;
};

TEST_F(SdlGameFolderTest, AFolderOrTheFolderOfASave7GamInAnyCase) {
  struct Case {
    std::filesystem::path path;
    std::optional<std::filesystem::path> folder;
    const char* reason_names = "";
  };
  // The name decides, not the file: a missing SAVE7.GAM is accepted as long as its folder exists,
  // while notes.txt is refused although it is there. A bare save7.gam has no parent part and
  // yields ".".
  const Case cases[] = {
      {dir / "game", dir / "game"},
      {dir / "game" / "Save7.Gam", dir / "game"},
      // Not there yet: the program says so itself, in that folder.
      {dir / "game" / "SAVE7.GAM", dir / "game"},
      {"save7.gam", "."},
      {dir / "notes.txt", std::nullopt, "notes.txt"},
      {dir / "game" / "save7.gam.bak", std::nullopt, "save7.gam.bak"},
      {dir / "missing", std::nullopt, "missing"},
      {dir / "missing" / "save7.gam", std::nullopt, "missing"},
      {"", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::string why;
    auto folder = GameFolderFor(c.path, &why);
    EXPECT_EQ(folder, c.folder) << c.path;
    if (!c.folder) {
      EXPECT_FALSE(why.empty()) << c.path;
      EXPECT_NE(why.find(c.reason_names), std::string::npos) << why;
    }
  }
}

TEST_F(SdlGameFolderTest, EnteringMakesItTheCurrentDirectory) {
  const auto before = std::filesystem::current_path();
  std::string why;
  ASSERT_TRUE(EnterGameFolder(dir / "game", &why)) << why;
  // canonical resolves symbolic links in the temporary path, which could otherwise differ in
  // spelling from the reported directory.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir / "game"));
  // The current directory belongs to the whole process, so it is put back before later tests run;
  // it is also the value the failed entry below must leave untouched.
  std::filesystem::current_path(before);
  EXPECT_FALSE(EnterGameFolder(dir / "missing", &why));
  EXPECT_NE(why.find("missing"), std::string::npos) << why;
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(SdlWindowTitle, NamesTheFolderInValidUtf8) {
  struct Case {
    std::string folder, title;
  };
  const std::string dash = "QVSEDIT \xE2\x80\x93 ";
  // A trailing slash must not empty the title, and the root, having no last name, shows as itself.
  const Case cases[] = {
      {"/home/ann/games/quelvast", dash + "quelvast"},
      {"/home/ann/games/quelvast/", dash + "quelvast"},
      {"/", dash + "/"},
      {"/games/Galaxie \xC3\xA9t\xC3\xA9", dash + "Galaxie \xC3\xA9t\xC3\xA9"},
#ifndef _WIN32
      // Names are bytes here. A name in Latin-1, and an overlong form:
      // U+FFFD for each stray byte. (Windows names are UTF-16: no stray bytes.)
      {"/games/caf\xE9", dash + "caf\xEF\xBF\xBD"},
      {"/games/a\xC0\xAF", dash + "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"/games/\xED\xA0\x80", dash + "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
#endif
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowTitleFor(PathFromUtf8(c.folder)), c.title) << c.folder;
}

TEST(SdlGameFolder, HoldsASaveFileNamedInAnyCaseButNotAFolderSoNamed) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "upper");
  test::WriteFile(dir / "upper" / "SAVE7.GAM", "x");
  std::filesystem::create_directories(dir / "mixed");
  test::WriteFile(dir / "mixed" / "sAvE7.gAm", "x");
  std::filesystem::create_directories(dir / "other");
  test::WriteFile(dir / "other" / "SAVE6.GAM", "x");
  // A directory with the right name: matching the name is not enough, it must be a file.
  std::filesystem::create_directories(dir / "folder-so-named" / "SAVE7.GAM");
  EXPECT_TRUE(HoldsSaveFile(dir / "upper"));
  EXPECT_TRUE(HoldsSaveFile(dir / "mixed"));
  EXPECT_FALSE(HoldsSaveFile(dir / "other"));
  EXPECT_FALSE(HoldsSaveFile(dir / "folder-so-named"));
  EXPECT_FALSE(HoldsSaveFile(dir / "absent"));
}

}  // namespace
}  // namespace qvs::test
