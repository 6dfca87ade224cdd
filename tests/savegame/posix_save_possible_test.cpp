// Whether a save could be written, looked at before the edits: each
// refusal is found and named, and the look leaves the folder as it was.
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "savegame/save_possible.h"

#include "file_test_support.h"

namespace qvs::test {
namespace {

// Collects bare file names, spelled as on disk, so two looks at a folder compare equal whatever
// order the iterator lists them in.
std::set<std::string> Entries(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(SavePossible, AFolderWhereTheSaveWorksIsToldNothingAndKeepsItsFiles) {
  TempDir dir;
  WriteFile(dir.path() / "save7.gam", "0123456789");
  WriteFile(dir.path() / "SAVE7.BAK", "old");
  const SaveOutlook outlook = LookAtSave(dir.path());
  EXPECT_FALSE(outlook.save_file);
  EXPECT_FALSE(outlook.folder);
  EXPECT_FALSE(outlook.backup);
  EXPECT_EQ(SaveOutlookText(outlook, true), "");
  // The exact spelling counts: a renamed file, or a trial file left behind by the look, would
  // change the set.
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"save7.gam", "SAVE7.BAK"}));
  EXPECT_EQ(ReadFile(dir.path() / "save7.gam"), "0123456789");
}

TEST(SavePossible, EachRefusalIsNamedWithWhatToDo) {
  struct Case {
    const char* what;
    // Prepares a fresh folder that already holds a ten-byte SAVE7.GAM; a plain function pointer is
    // enough because the cases capture nothing.
    void (*make)(const std::filesystem::path& dir);
    bool backup;
    const char* says;  // the box's text begins so; "" for no box
  };
  // The last two cases both put a folder in the backup's place, and the backup flag decides
  // whether that matters: with true the text names SAVE7.BAK, with false no text is expected.
  const Case cases[] = {
      {"a save file no one may write",
       [](const std::filesystem::path& dir) { ::chmod((dir / "SAVE7.GAM").c_str(), 0444); }, true,
       "SAVE7.GAM cannot be written:\nSAVE7.GAM: write-protected (no one may write it)."},
      {"a folder where SAVE7.BAK is a folder",
       [](const std::filesystem::path& dir) {
         std::filesystem::create_directory(dir / "SAVE7.BAK");
       },
       true, "SAVE7.BAK cannot be made: SAVE7.BAK is there and is no file."},
      {"the same with --no-backup",
       [](const std::filesystem::path& dir) {
         std::filesystem::create_directory(dir / "save7.bak");
       },
       false, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir.path() / "SAVE7.GAM", "0123456789");
    c.make(dir.path());
    // Taken after the case has done its work, so a folder it made in the backup's place belongs to
    // the expected entries.
    const std::set<std::string> before = Entries(dir.path());
    const std::string text = SaveOutlookText(LookAtSave(dir.path()), c.backup);
    EXPECT_EQ(text.substr(0, std::string(c.says).size()), c.says) << c.what << ": " << text;
    if (*c.says) {
      EXPECT_NE(text.find("with Q"), std::string::npos) << c.what;
    }
    EXPECT_EQ(Entries(dir.path()), before) << c.what;
    ::chmod((dir.path() / "SAVE7.GAM").c_str(), 0644);
  }
}

// The outlook is filled in by hand instead of by LookAtSave, so the result depends neither on a
// real folder nor on the rights of the user running the test. A folder reason alone makes
// SaveFails true.
TEST(SavePossible, AFolderNoFileCanBeMadeInSavesNothingWithOrWithoutTheBackup) {
  SaveOutlook outlook;
  outlook.folder = "Permission denied";
  EXPECT_TRUE(outlook.SaveFails());
  EXPECT_TRUE(SaveOutlookText(outlook, true)
                  .starts_with("No file can be made in this folder (the save's journal SAVE7.JNL,\n"
                               "the backup SAVE7.BAK): Permission denied.\n"))
      << SaveOutlookText(outlook, true);
  EXPECT_NE(SaveOutlookText(outlook, false).find("S would save nothing"), std::string::npos);
  EXPECT_EQ(SaveOutlookText(outlook, false).find("SAVE7.BAK"), std::string::npos);
}

}  // namespace
}  // namespace qvs::test
