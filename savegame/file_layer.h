#pragma once
// Our small file layer in place of the DOS file calls: the save file is
// only ever patched in place at byte positions, never truncated, extended
// or rewritten whole.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qvs {

class SaveFile {
 public:
  virtual ~SaveFile() = default;
  // Every operation throws Failure when the system refuses it.
  virtual std::int64_t Length() = 0;
  // Returns how many bytes were read; fewer than asked for at the end.
  virtual std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) = 0;
  virtual void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) = 0;
  // Makes the written bytes durable (fsync).
  virtual void Flush() = 0;
  virtual void Close() = 0;
};

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  // Opens the save file for reading and writing, creating SAVE7.GAM empty
  // when there is none. Throws Failure when it cannot be opened.
  virtual std::unique_ptr<SaveFile> OpenSaveFile() = 0;
};

// The save file of one directory, found by its name ignoring case.
std::unique_ptr<FileLayer> MakeDirectoryFileLayer(std::filesystem::path dir);

// A value the program reads must be there whole: a read that comes back
// short throws Failure, since the value cannot be converted.
void ReadExactly(SaveFile& file, std::int64_t pos, std::span<std::uint8_t> out);

inline constexpr std::string_view kSaveFileName = "SAVE7.GAM";
// The entry of `dir` that names the save file, ignoring case: an exact
// "SAVE7.GAM" when there is one, else the smallest matching name; empty
// when none matches. Throws Failure when the directory cannot be listed.
std::string FindSaveFileName(const std::filesystem::path& dir);

}  // namespace qvs
