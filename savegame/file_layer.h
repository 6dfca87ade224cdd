#pragma once
// Our small file layer in place of the DOS file calls: the save file is
// only ever patched in place at byte positions, never truncated, extended
// or rewritten whole. The program reaches the file only through these two
// interfaces; MakeDirectoryFileLayer's reaches the system through
// os/files.h, and the tests put a layer of their own in its place.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvs {

class SaveFile {
 public:
  virtual ~SaveFile() = default;
  // The file as messages name it: "SAVE7.GAM" in the current directory,
  // else its path.
  virtual std::string Name() const = 0;
  // Every operation throws Failure when the system refuses it; the
  // Failure's text names the file and the cause.
  virtual std::int64_t Length() = 0;
  // Returns how many bytes were read; fewer than asked for at the end.
  virtual std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) = 0;
  virtual void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) = 0;
  // Makes the written bytes durable (fsync).
  virtual void Flush() = 0;
  virtual void Close() = 0;

  // False once the name no longer leads to this file: another file was
  // moved onto the name, or the file was removed, since it was opened.
  // Writing then would patch a file nobody will read again.
  virtual bool StillAtItsName() = 0;
  // Copies the whole file as it stands to SAVE7.BAK in its directory and
  // makes the copy durable; an older backup is replaced only by a whole
  // new one. The save file itself is not touched.
  virtual void Backup() = 0;

  // The save's journal, SAVE7.JNL in the file's directory (see
  // savegame/journal.h). Whether there is one:
  virtual bool JournalExists() = 0;
  // Writes it as a new file, durable on return; refused when one is there.
  virtual void WriteJournal(std::span<const std::uint8_t> bytes) = 0;
  // Removes it, durably.
  virtual void RemoveJournal() = 0;
};

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  // Opens the save file for reading and writing; nothing when there is
  // none. Never creates one: a missing file takes the missing-file end
  // wherever the folder is, and leaves nothing behind. Throws Failure
  // when a file is there but cannot be opened.
  virtual std::unique_ptr<SaveFile> OpenSaveFile() = 0;
  // How messages name the save file when there is none: SAVE7.GAM, with
  // the folder's path unless it is the current one.
  virtual std::string MissingName() const = 0;
  // Why the last OpenSaveFile found none, naming the file: by default
  // that there is no such file.
  virtual std::string MissingReason() const {
    return MissingName() + ": No such file or directory";
  }
  // The journal of the folder, as at a start: its bytes, or nothing when
  // there is none; and its removal, durably.
  virtual std::optional<std::vector<std::uint8_t>> ReadJournal() = 0;
  virtual void RemoveJournal() = 0;
};

// The save file of one directory, found by its name ignoring case; in a
// directory that may be entered but not listed, by the names SAVE7.GAM
// and save7.gam.
std::unique_ptr<FileLayer> MakeDirectoryFileLayer(std::filesystem::path dir);

// A value the program reads must be there whole: a read that comes back
// short throws Failure, since the value cannot be converted.
void ReadExactly(SaveFile& file, std::int64_t pos, std::span<std::uint8_t> out);
// Why a file of `length` bytes cannot be read whole, as ReadExactly says
// it after the file's name: "1 byte, too short for a saved game".
std::string TooShortText(std::int64_t length);

inline constexpr std::string_view kSaveFileName = "SAVE7.GAM";
inline constexpr std::string_view kBackupFileName = "SAVE7.BAK";
// The entry of `dir` that names the save file, ignoring case: an exact
// "SAVE7.GAM" when there is one, else the smallest matching name; empty
// when none matches. Throws Failure when the directory cannot be listed.
std::string FindSaveFileName(const std::filesystem::path& dir);
// The existing names to try opening in `dir`: the one a listing finds, or,
// in a folder that can be entered but not listed, the names the file goes
// by. Empty when a listing finds none.
std::vector<std::string> SaveFileCandidates(const std::filesystem::path& dir);
// The same for any name.
std::string FindNameIgnoringCase(const std::filesystem::path& dir, std::string_view name);
// For a save file the user named by its path: the path of another file in
// its folder that the program would open instead (another case of the
// name, chosen first); empty when the named file is the one opened, or
// when there is none to choose.
std::filesystem::path SaveFileOpenedInstead(const std::filesystem::path& named);

}  // namespace qvs
