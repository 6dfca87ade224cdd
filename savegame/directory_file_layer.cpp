// The save file of one directory, over the system's files (os/files.h):
// finding it by name, reading and patching it in place, telling whether
// its name still leads to it, its backup and its journal.
#include <optional>
#include <string>
#include <vector>

#include "savegame/file_layer.h"
#include "savegame/journal.h"
#include "savegame/save_file_place.h"
#include "os/files.h"
#include "base/ends.h"

namespace qvs {

namespace {

// Runs a call of the system for `what`; its refusal becomes a Failure
// naming what was asked and the system's reason.
template <typename Call>
auto Doing(const std::string& what, Call call) {
  try {
    return call();
  } catch (const os::SystemError& error) {
    throw Failure(what + ": " + error.what());
  }
}

// The whole-file calls name the path themselves.
template <typename Call>
auto Whole(Call call) {
  try {
    return call();
  } catch (const os::SystemError& error) {
    throw Failure(error.what());
  }
}

std::filesystem::path JournalPath(const std::filesystem::path& dir) {
  return dir / std::string(kJournalFileName);
}

bool NameLeadsTo(const std::filesystem::path& path, const os::File& file) {
  return Whole([&] { return !file.Removed() && os::IdentityAt(path) == file.Identity(); });
}

// Opens and locks the journal at `path` into `locked`, without waiting.
JournalLook LockAt(const std::filesystem::path& path, os::File& locked) {
  // Its owner removes it while holding the lock: a journal locked once its
  // name is gone, or leads elsewhere, was finished meanwhile; look again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    os::Lookup lookup = os::Lookup::Found;
    os::File file = Whole([&] { return os::OpenToRead(path, &lookup); });
    if (lookup == os::Lookup::Missing) return JournalLook::None;
    if (lookup == os::Lookup::DanglingLink) return JournalLook::DanglingLink;
    if (!Whole([&] { return file.TryLock(); })) return JournalLook::HeldByASave;
    if (NameLeadsTo(path, file)) {
      locked = std::move(file);
      return JournalLook::Left;
    }
  }
  return JournalLook::HeldByASave;  // made and removed on and on: saves are running
}

class SystemSaveFile : public SaveFile {
 public:
  SystemSaveFile(os::File file, SaveFilePlace place)
      : file_(std::move(file)), place_(std::move(place)) {
    std::error_code error;
    folder_ = std::filesystem::absolute(place_.dir, error).lexically_normal().string();
    if (error) folder_ = place_.dir.string();
  }

  std::string Name() const override { return place_.shown; }
  std::string Folder() const override { return folder_; }

  std::int64_t Length() override {
    return Doing(Name() + ": cannot stat", [&] { return Open().Length(); });
  }

  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    CheckPosition(pos);
    return Doing(Name() + ": cannot read", [&] { return Open().ReadAt(pos, out); });
  }

  void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
    CheckPosition(pos);
    // The file is only patched: a write reaching past its end would extend it.
    if (pos + static_cast<std::int64_t>(data.size()) > Length())
      throw Failure(Name() + ": a write would reach past the end of the file");
    Doing(Name() + ": cannot write", [&] { Open().WriteAt(pos, data); });
  }

  void Flush() override {
    Doing(Name() + ": cannot flush to the disk", [&] { Open().Sync(); });
  }

  void Close() override {
    LetGoOfJournal();
    Doing(Name() + ": cannot close", [&] { Open().Close(); });
  }

  void FlushFolder() override {
    Doing(Name() + ": cannot sync its folder", [&] { os::SyncFolderOf(place_.Path()); });
  }

  bool StillAtItsName() override {
    const std::optional<os::FileIdentity> open = Doing(Name() + ": cannot stat", [&] {
      return Open().Removed() ? std::nullopt : std::optional(Open().Identity());
    });
    if (!open) return false;  // removed
    const auto named =
        Doing(Name() + ": cannot look the name up", [&] { return os::IdentityAt(place_.Path()); });
    return named == open;
  }

  void Backup(std::span<const std::uint8_t> bytes) override {
    std::string entry;
    try {
      entry = FindNameIgnoringCase(place_.dir, kBackupFileName);
    } catch (const Failure&) {
      // A directory that cannot be listed still takes the name as it is.
    }
    if (entry.empty()) entry = std::string(kBackupFileName);
    const SaveFilePlace backup{place_.dir, entry, ShownName(place_.dir, entry)};
    const std::string why = "cannot back " + Name() + " up to " + backup.shown;

    // Made whole under a name of its own and only then moved onto the
    // backup's name, so a failed copy never costs the older backup.
    os::RemoveStaleTemporaries(backup.Path());
    auto [copy, temporary] = Doing(why, [&] { return os::CreateTemporary(backup.Path()); });
    try {
      // Whoever plays can copy it back.
      Open().LendOwnerAndModeTo(copy);
      copy.WriteAt(0, bytes);
      copy.Sync();
      copy.Close();
      os::ReplaceName(temporary, backup.Path());
    } catch (const os::FolderNotSynced& error) {
      throw BackupNotDurable(backup.shown + " is a new whole copy of " + Name() +
                             ", but its folder cannot be synced: " + error.what());
    } catch (const os::SystemError& error) {
      copy = os::File();
      try {
        os::RemoveFile(temporary);
      } catch (const os::SystemError&) {  // the failure that counts is the copy's
      }
      throw Failure(why + ": " + error.what());
    }
  }

  JournalLook ClaimJournal() override {
    const std::filesystem::path path = JournalPath(place_.dir);
    os::File made;
    for (int attempt = 1;; ++attempt) {
      try {
        // It holds the file's bytes: as private as the file, and its owner's.
        made = os::CreateNew(path, &Open());
        break;
      } catch (const os::SystemError& error) {
        if (const JournalLook there = LookAtJournal(); there != JournalLook::None) return there;
        // Nothing there now: a save that held the name may have ended
        // between the two and removed its journal. Try again, a few times.
        if (attempt == 3) throw Failure(error.what());
      }
    }
    // Another start may have opened the new, empty file and locked it
    // first; it then takes it for one cut off and removes it.
    if (!Whole([&] { return made.TryLock(); }) || !NameLeadsTo(path, made))
      return JournalLook::HeldByASave;
    journal_ = std::move(made);
    return JournalLook::None;
  }

  JournalLook LookAtJournal() override {
    os::File there;
    const JournalLook look = LockAt(JournalPath(place_.dir), there);
    return look;  // a lock taken only to look goes with `there`
  }

  void FillJournal(std::span<const std::uint8_t> bytes) override {
    const std::filesystem::path path = JournalPath(place_.dir);
    Whole([&] {
      try {
        Claimed().WriteAt(0, bytes);
        Claimed().Sync();
        os::SyncFolderOf(path);
      } catch (const os::SystemError& error) {
        throw os::SystemError("cannot write " + path.string() + ": " + error.what());
      }
    });
  }

  void RemoveJournal() override {
    Claimed();
    // Removed while the lock is held, so no start takes it for one left.
    Whole([&] { os::RemoveFile(JournalPath(place_.dir)); });
    LetGoOfJournal();
  }

  void LetGoOfJournal() override {
    if (!journal_.IsOpen()) return;
    try {
      journal_.Close();
    } catch (const os::SystemError&) {  // the descriptor, and the lock, are gone either way
    }
  }

 private:
  os::File& Open() {
    if (!file_.IsOpen()) throw Failure(Name() + ": not open");
    return file_;
  }
  void CheckPosition(std::int64_t pos) const {
    if (pos < 0) throw Failure(Name() + ": negative position");
  }
  os::File& Claimed() {
    if (!journal_.IsOpen()) throw Failure(std::string(kJournalFileName) + ": not this save's");
    return journal_;
  }

  os::File file_;
  os::File journal_;  // while this file owns the journal: it, locked
  SaveFilePlace place_;
  std::string folder_;
};

class DirectoryFileLayer : public FileLayer {
 public:
  explicit DirectoryFileLayer(std::filesystem::path dir) : dir_(std::move(dir)) {}

  std::unique_ptr<SaveFile> OpenSaveFile() override {
    missing_reason_.clear();
    for (const std::string& entry : SaveFileCandidates(dir_)) {
      const SaveFilePlace place{dir_, entry, ShownName(dir_, entry)};
      os::Lookup lookup = os::Lookup::Found;
      os::File file = Doing(place.shown, [&] { return os::OpenExisting(place.Path(), &lookup); });
      // To a DOS program a link to nothing is no file at all.
      if (lookup == os::Lookup::DanglingLink) {
        missing_reason_ = place.shown + ": a symbolic link to a file that does not exist";
        return nullptr;
      }
      if (lookup == os::Lookup::Missing) continue;
      // A FIFO or device of that name opens, but is no save file.
      if (!Doing(place.shown + ": cannot stat", [&] { return file.IsRegular(); }))
        throw Failure(place.shown + ": not a regular file");
      // Root, or an administrator, opens any file for writing; one nobody
      // may write was protected on purpose, and is refused as it is for
      // everyone else.
      if (Doing(place.shown + ": cannot stat", [&] { return file.NoOneMayWrite(); }))
        throw Failure(place.shown + ": write-protected (no one may write it); not opened");
      return std::make_unique<SystemSaveFile>(std::move(file), place);
    }
    return nullptr;
  }

  std::string MissingName() const override { return ShownName(dir_, std::string(kSaveFileName)); }
  std::string MissingReason() const override {
    return missing_reason_.empty() ? FileLayer::MissingReason() : missing_reason_;
  }

  JournalLook LockJournal() override {
    LetGoOfJournal();
    return LockAt(JournalPath(dir_), journal_);
  }
  std::optional<std::vector<std::uint8_t>> ReadJournal(std::uint64_t cap) override {
    const std::filesystem::path path = JournalPath(dir_);
    return Whole([&]() -> std::optional<std::vector<std::uint8_t>> {
      const os::File& journal = Locked();
      // Read no further than a journal of this file can reach.
      if (static_cast<std::uint64_t>(journal.Length()) > cap) return std::nullopt;
      return os::ReadWhole(journal, path);
    });
  }
  void RemoveJournal() override {
    Locked();
    Whole([&] { os::RemoveFile(JournalPath(dir_)); });
    LetGoOfJournal();
  }
  void LetGoOfJournal() override {
    if (!journal_.IsOpen()) return;
    try {
      journal_.Close();
    } catch (const os::SystemError&) {  // gone either way
    }
  }

 private:
  const os::File& Locked() const {
    if (!journal_.IsOpen()) throw Failure(std::string(kJournalFileName) + ": not locked");
    return journal_;
  }

  std::filesystem::path dir_;
  std::string missing_reason_;  // of the last OpenSaveFile that found none
  os::File journal_;            // the journal this layer locked
};

}  // namespace

std::unique_ptr<FileLayer> MakeDirectoryFileLayer(std::filesystem::path dir) {
  return std::make_unique<DirectoryFileLayer>(std::move(dir));
}

}  // namespace qvs
