// The page's file layer, which tells the page of every write.
#include "hosts/web/watched_file_layer.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savegame/file_layer.h"
#include "base/ends.h"

namespace qvs::test {
namespace {

// Wraps a real directory's file layer so that a callback hears of writes, then goes through
// reading, flushing, backing up and writing on one save file. Each stage compares the list of what
// was told, and the end checks the bytes on disk.
TEST(WatchedFileLayer, EveryWriteIsToldWithItsFileAndNothingElse) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("qvs-watched-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "save7.gam", std::ios::binary) << "abcdef"; }
  // Declared before the file layer because the callback holds a reference to it.
  std::vector<WrittenFile> told;
  auto files =
      WatchWrites(MakeDirectoryFileLayer(dir), [&](WrittenFile which) { told.push_back(which); });
  auto file = files->OpenSaveFile();
  EXPECT_EQ(file->Length(), 6);
  std::uint8_t buffer[3];
  EXPECT_EQ(file->ReadAt(1, buffer), 3u);
  EXPECT_TRUE(file->StillAtItsName());
  file->Flush();
  EXPECT_TRUE(told.empty());
  const std::uint8_t as_read[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  file->Backup(as_read);
  const std::uint8_t patch[] = {'X', 'Y'};
  file->WriteAt(2, patch);
  EXPECT_EQ(told, (std::vector<WrittenFile>{WrittenFile::Backup, WrittenFile::Save}));
  // A refused write is told too (it may have changed bytes) and still fails.
  EXPECT_THROW(file->WriteAt(5, patch), Failure);
  EXPECT_EQ(told.size(), 3u);
  file->Close();
  auto read = [&](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // XY went over offsets 2 and 3. The refused write would have covered offsets 5 and 6 of a 6-byte
  // file, and the f at 5 is unchanged.
  EXPECT_EQ(read("save7.gam"), "abXYef");
  EXPECT_EQ(read("SAVE7.BAK"), "abcdef");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qvs::test
