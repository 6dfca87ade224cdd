#include "savegame/file_layer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "savegame_fixture.h"
#include "pc/host_stop.h"
#include "screen/ends.h"

namespace qvs {
namespace {

using testing::TempDir;

void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadAll(SaveFile& file) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Length()));
  EXPECT_EQ(file.ReadAt(0, bytes), bytes.size());
  return std::string(bytes.begin(), bytes.end());
}

struct FindCase {
  const char* what;
  std::vector<std::string> present;  // each file holds its own name
  std::string opened;                // empty: a new, empty SAVE7.GAM
};

class FindSaveFile : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindSaveFile, OpensTheMatchingNameOrCreatesSave7Gam) {
  const FindCase& c = GetParam();
  TempDir dir;
  for (const auto& name : c.present) WriteFile(dir / name, name);
  auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();

  if (c.opened.empty()) {
    EXPECT_EQ(file->Length(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "SAVE7.GAM"));
    EXPECT_EQ(std::filesystem::file_size(dir / "SAVE7.GAM"), 0u);
  } else {
    EXPECT_EQ(ReadAll(*file), c.opened);
  }
  // Nothing but the created file is added; nothing is emptied.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++entries;
    const std::string name = entry.path().filename().string();
    if (name != "SAVE7.GAM" || !c.opened.empty()) {
      EXPECT_EQ(ReadFile(entry.path()), name);
    }
  }
  EXPECT_EQ(entries, c.present.size() + (c.opened.empty() ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Names, FindSaveFile,
    ::testing::Values(
        FindCase{"upper case", {"SAVE7.GAM"}, "SAVE7.GAM"},
        FindCase{"lower case", {"save7.gam"}, "save7.gam"},
        FindCase{"mixed case", {"Save7.Gam"}, "Save7.Gam"},
        FindCase{"exact name wins", {"save7.gam", "SAVE7.GAM", "Save7.gam"}, "SAVE7.GAM"},
        FindCase{"smallest name otherwise", {"save7.gam", "sAVE7.GAM", "Save7.gam"}, "Save7.gam"},
        FindCase{"similar names do not count", {"save7.gam.bak", "save7.ga", "xsave7.gam", "save8.gam"}, ""},
        FindCase{"empty directory", {}, ""}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(DirectoryFileLayer, LooksOnlyInItsOwnDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  WriteFile(dir / "sub" / "SAVE7.GAM", "elsewhere");
  auto file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  EXPECT_EQ(file->Length(), 0);
  EXPECT_EQ(ReadFile(dir / "sub" / "SAVE7.GAM"), "elsewhere");
}

TEST(DirectoryFileLayer, RefusesWhatIsNotARegularFile) {
  {
    TempDir dir;
    std::filesystem::create_directory(dir / "save7.gam");
    EXPECT_THROW(MakeDirectoryFileLayer(dir.path())->OpenSaveFile(), Failure);
  }
  {
    TempDir dir;  // a FIFO opens without blocking for read-write; it must not be used
    ASSERT_EQ(::mkfifo((dir / "SAVE7.GAM").c_str(), 0666), 0);
    EXPECT_THROW(MakeDirectoryFileLayer(dir.path())->OpenSaveFile(), Failure);
  }
  {
    TempDir dir;
    EXPECT_THROW(MakeDirectoryFileLayer(dir / "missing")->OpenSaveFile(), Failure);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  }
}

TEST(DirectoryFileLayer, FollowsALinkToARegularFile) {
  TempDir dir;
  WriteFile(dir / "real", "linked");
  std::filesystem::create_symlink(dir / "real", dir / "SAVE7.GAM");
  EXPECT_EQ(ReadAll(*MakeDirectoryFileLayer(dir.path())->OpenSaveFile()), "linked");
}

TEST(DirectoryFileLayer, RefusesAFileItMayNotWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TempDir dir;
  WriteFile(dir / "SAVE7.GAM", "locked");
  std::filesystem::permissions(dir / "SAVE7.GAM", std::filesystem::perms::owner_read);
  EXPECT_THROW(MakeDirectoryFileLayer(dir.path())->OpenSaveFile(), Failure);
  EXPECT_EQ(ReadFile(dir / "SAVE7.GAM"), "locked");
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "SAVE7.GAM", "0123456789");
    file = MakeDirectoryFileLayer(dir.path())->OpenSaveFile();
  }
  std::string OnDisk() { return ReadFile(dir / "SAVE7.GAM"); }

  TempDir dir;
  std::unique_ptr<SaveFile> file;
};

TEST_F(SaveFileTest, OpeningKeepsTheBytesAndReadsAtAnyPosition) {
  EXPECT_EQ(file->Length(), 10);
  std::array<std::uint8_t, 3> three{};
  EXPECT_EQ(file->ReadAt(4, three), 3u);
  EXPECT_EQ(std::string(three.begin(), three.end()), "456");
}

TEST_F(SaveFileTest, ReadsComeBackShortAtTheEnd) {
  std::array<std::uint8_t, 4> four{};
  EXPECT_EQ(file->ReadAt(8, four), 2u);
  EXPECT_EQ(file->ReadAt(10, four), 0u);
  EXPECT_EQ(file->ReadAt(1000, four), 0u);
  EXPECT_THROW(ReadExactly(*file, 8, four), Failure);
  EXPECT_NO_THROW(ReadExactly(*file, 6, four));
  EXPECT_THROW(file->ReadAt(-1, four), Failure);
}

TEST_F(SaveFileTest, WritesPatchInPlaceAndNeverExtend) {
  const std::array<std::uint8_t, 2> ab = {'a', 'b'};
  file->WriteAt(3, ab);
  file->WriteAt(8, ab);
  EXPECT_EQ(OnDisk(), "012ab567ab");

  EXPECT_THROW(file->WriteAt(9, ab), Failure);
  EXPECT_THROW(file->WriteAt(20, ab), Failure);
  EXPECT_THROW(file->WriteAt(-1, ab), Failure);
  EXPECT_EQ(OnDisk(), "012ab567ab");
}

TEST_F(SaveFileTest, NothingWorksOnceClosed) {
  file->Flush();
  file->Close();
  std::array<std::uint8_t, 1> one{};
  EXPECT_THROW(file->Length(), Failure);
  EXPECT_THROW(file->ReadAt(0, one), Failure);
  EXPECT_THROW(file->WriteAt(0, one), Failure);
  EXPECT_THROW(file->Flush(), Failure);
  EXPECT_THROW(file->Close(), Failure);
  EXPECT_EQ(OnDisk(), "0123456789");
}

}  // namespace
}  // namespace qvs
