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

#include "base/ends.h"

namespace qvs {

// What is at the journal's name.
enum class JournalLook {
  None,          // nothing
  HeldByASave,   // a journal whose save is running: its lock is held
  Left,          // a journal no running save owns: left by one cut off
  DanglingLink,  // a symbolic link leading nowhere
};

class SaveFile {
 public:
  virtual ~SaveFile() = default;
  // The file as messages name it: "SAVE7.GAM" in the current directory,
  // else its path.
  virtual std::string Name() const = 0;
  // Which folder the file lies in, the same text for every file opened
  // there in one run (whatever the current directory became since).
  virtual std::string Folder() const = 0;
  // Every operation throws Failure when the system refuses it; the
  // Failure's text names the file and the cause.
  virtual std::int64_t Length() = 0;
  // Returns how many bytes were read; fewer than asked for at the end.
  virtual std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) = 0;
  virtual void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) = 0;
  // Makes the written bytes durable (fsync).
  virtual void Flush() = 0;
  virtual void Close() = 0;

  // Makes the file's name durable too: syncs its folder.
  virtual void FlushFolder() = 0;

  // False once the name no longer leads to this file: another file was
  // moved onto the name, or the file was removed, since it was opened.
  // Writing then would patch a file nobody will read again.
  virtual bool StillAtItsName() = 0;
  // Writes `bytes` (the file as the program read and checked it) whole to
  // SAVE7.BAK in the file's directory and makes the copy durable; an
  // older backup is replaced only by a whole new one. The save file itself
  // is not touched. Throws BackupNotDurable when the copy is in place but
  // its folder could not be synced.
  virtual void Backup(std::span<const std::uint8_t> bytes) = 0;

  // The save's journal, SAVE7.JNL in the file's directory (see
  // savegame/journal.h), owned through a lock from its making to its
  // removal. Makes it, empty, and takes its lock: JournalLook::None when
  // this file now owns it; else what is in the way, and nothing made.
  virtual JournalLook ClaimJournal() = 0;
  // What is at the journal's name now, without making or keeping anything.
  virtual JournalLook LookAtJournal() = 0;
  // Fills the claimed journal, durable (its name too) on return.
  virtual void FillJournal(std::span<const std::uint8_t> bytes) = 0;
  // Removes the claimed journal, durably, and lets go of its lock.
  virtual void RemoveJournal() = 0;
  // Lets go of the claimed journal's lock and leaves it there, for the
  // next start. Closing the file does the same.
  virtual void LetGoOfJournal() = 0;
};

// The backup is whole under its name, but the folder holding the name
// could not be synced.
class BackupNotDurable : public Failure {
 public:
  using Failure::Failure;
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
  virtual std::string MissingReason() const;
  // The journal of the folder, as at a start. Takes its lock without
  // waiting: JournalLook::Left when it is there and this layer holds it
  // now, None when there is none, HeldByASave when a running save owns
  // it (then it is not touched).
  virtual JournalLook LockJournal() = 0;
  // The locked journal's bytes; nothing when it is longer than `cap`.
  virtual std::optional<std::vector<std::uint8_t>> ReadJournal(std::uint64_t cap) = 0;
  // Removes the locked journal, durably, and lets go of it.
  virtual void RemoveJournal() = 0;
  // Lets go of the locked journal and leaves it there.
  virtual void LetGoOfJournal() = 0;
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
