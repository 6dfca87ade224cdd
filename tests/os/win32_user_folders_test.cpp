// The folders Windows keeps for the user: screenshots go to the Pictures
// known folder, settings under %APPDATA% as other programs keep theirs.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "os/user_folders.h"

namespace qvs::test {
namespace {

namespace fs = std::filesystem;

TEST(Win32UserFolders, PicturesIsAnAbsoluteFolderThatExists) {
  const std::optional<fs::path> pictures = PicturesFolder();
  ASSERT_TRUE(pictures);
  EXPECT_TRUE(pictures->is_absolute()) << pictures->string();
  EXPECT_TRUE(fs::is_directory(*pictures)) << pictures->string();
}

// Restores %APPDATA% as it was at the end of the test.
class AppDataSet {
 public:
  AppDataSet() {
    if (const wchar_t* v = _wgetenv(L"APPDATA")) saved_ = std::wstring(v);
  }
  ~AppDataSet() { _wputenv_s(L"APPDATA", saved_ ? saved_->c_str() : L""); }
  void Set(const wchar_t* value) { _wputenv_s(L"APPDATA", value); }

 private:
  std::optional<std::wstring> saved_;
};

TEST(Win32UserFolders, SettingsFollowAnAbsoluteAppDataElseTheRoamingKnownFolder) {
  AppDataSet appdata;
  appdata.Set(L"C:\\Spielstände\\Roaming");
  EXPECT_EQ(SettingsFolder(), fs::path(L"C:\\Spielstände\\Roaming\\QVSEDIT"));
  // A relative value names no folder of the user's: the known folder instead.
  appdata.Set(L"relative");
  const std::optional<fs::path> known = SettingsFolder();
  ASSERT_TRUE(known);
  EXPECT_TRUE(known->is_absolute()) << known->string();
  EXPECT_EQ(known->filename(), fs::path(L"QVSEDIT"));
}

}  // namespace
}  // namespace qvs::test
