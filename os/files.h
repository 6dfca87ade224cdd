#pragma once
// The system's files as the save file needs them: a file open for reading
// and writing at byte positions, which file a name leads to, copies made
// under names of their own and moved into place, whole small files beside
// the save file, and names made durable. One portable header; the system's
// calls are in posix_files.cpp and win32_files.cpp. Every call a signal
// cuts short is retried.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvs::os {

// A call the system refused; the text is the system's reason ("Permission
// denied"), or, for the whole-file calls below, what was asked, the path
// and the reason.
class SystemError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which file a name or an open file leads to, whatever its name.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

class File {
 public:
  File() = default;
  ~File();  // closes it, quietly
  File(File&& other) noexcept : native_(std::exchange(other.native_, kNone)) {}
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return native_ != kNone; }
  std::int64_t Length() const;
  // Up to out.size() bytes at `pos`; fewer only at the end of the file.
  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) const;
  // All of `data` at `pos`, or SystemError.
  void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data);
  // The written bytes on the disk.
  void Sync();
  // Lets go of the file even when the system reports an error.
  void Close();

  FileIdentity Identity() const;
  // No name leads to it any more, or it goes once closed.
  bool Removed() const;
  // A file on a disk, not a directory, pipe or device.
  bool IsRegular() const;
  // Write permission for nobody at all: set on purpose by the player.
  bool NoOneMayWrite() const;
  // Gives `copy` this file's owner, group and permissions, wherever the
  // system lets the program set them; what it does not is left as it is.
  void LendOwnerAndModeTo(File& copy) const;
  // Takes an advisory lock on the file for this open file, without
  // waiting: false when another open file (in this process or another)
  // holds it. Only other lockers see it; it goes when the file is closed,
  // or when the process ends however it ends.
  bool TryLock();

 private:
  friend struct FileAccess;
  static constexpr std::intptr_t kNone = -1;
  explicit File(std::intptr_t native) : native_(native) {}
  std::intptr_t native_ = kNone;  // a descriptor or a HANDLE
};

enum class Lookup { Found, Missing, DanglingLink };

// Opens the existing file at `path` for reading and writing; never creates
// one. `*lookup` says why nothing was opened; other refusals throw.
File OpenExisting(const std::filesystem::path& path, Lookup* lookup);

// Opens the existing file at `path` for reading only (enough to lock it);
// `*lookup` as for OpenExisting.
File OpenToRead(const std::filesystem::path& path, Lookup* lookup);

// Creates `path` as a new, empty file open for reading and writing; never
// replaces one, even one that appears meanwhile (nor a link leading
// nowhere). Given `like`, it gets that file's owner, group and mode
// (LendOwnerAndModeTo) before anything goes in.
File CreateNew(const std::filesystem::path& path, const File* like = nullptr);

// Makes the names made, moved or removed in the folder of `path` durable.
// A folder that cannot be opened to be synced is let be (the files
// themselves are synced); one whose sync fails throws.
void SyncFolderOf(const std::filesystem::path& path);

// Which file `path` leads to now; nothing when none does.
std::optional<FileIdentity> IdentityAt(const std::filesystem::path& path);

// A new, empty file named `stem` with an ending of its own, open for
// writing: the file and its path.
std::pair<File, std::filesystem::path> CreateTemporary(const std::filesystem::path& stem);

// Removes files CreateTemporary made with this stem that are older than a
// minute: left by a crash, since a younger one may still be written by
// another program. Best effort.
void RemoveStaleTemporaries(const std::filesystem::path& stem);

// Moves `from` onto `to`, replacing a file there, durably; a failure of
// the folder's sync after the move throws FolderNotSynced.
class FolderNotSynced : public SystemError {
 public:
  using SystemError::SystemError;
};
void ReplaceName(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates `path` holding `bytes`, durable on return (its name too, where a
// folder can be synced); never replaces a file there, even one that
// appears meanwhile; a file it made but could not fill is removed. Given
// `like`, it gets that file's owner, group and mode (LendOwnerAndModeTo)
// before the first byte goes in.
void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                  const File* like = nullptr);
// Every byte of an open `file`, named `path` in the failure.
std::vector<std::uint8_t> ReadWhole(const File& file, const std::filesystem::path& path);
// Every byte of `path`; nothing when there is no such file.
std::optional<std::vector<std::uint8_t>> ReadFileIfThere(const std::filesystem::path& path);
// Removes `path`, durably; a file already gone is no failure.
void RemoveFile(const std::filesystem::path& path);

// The system's own words for a file that is not there, as a failure
// message ends with them ("No such file or directory" on POSIX).
std::string MissingFileReason();

}  // namespace qvs::os
