// The save file of one directory, over the system's files (os/files.h):
// finding it by name, reading and patching it in place, telling whether
// its name still leads to it, its backup and its journal.
#include <optional>
#include <string>
#include <vector>

#include "base/ends.h"
#include "os/files.h"
#include "savegame/file_layer.h"
#include "savegame/journal.h"
#include "savegame/save_file_place.h"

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

class SystemSaveFile : public SaveFile {
 public:
  SystemSaveFile(os::File file, SaveFilePlace place)
      : file_(std::move(file)), place_(std::move(place)) {}

  std::string Name() const override { return place_.shown; }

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
    Doing(Name() + ": cannot close", [&] { Open().Close(); });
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

  void Backup() override {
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
      std::vector<std::uint8_t> chunk(64 * 1024);
      for (std::int64_t pos = 0;;) {
        const std::size_t got = Open().ReadAt(pos, chunk);
        if (got == 0) break;
        copy.WriteAt(pos, std::span(chunk).first(got));
        pos += static_cast<std::int64_t>(got);
      }
      copy.Sync();
      copy.Close();
      os::ReplaceName(temporary, backup.Path());
    } catch (const os::SystemError& error) {
      copy = os::File();
      try {
        os::RemoveFile(temporary);
      } catch (const os::SystemError&) {  // the failure that counts is the copy's
      }
      throw Failure(why + ": " + error.what());
    }
  }

  bool JournalExists() override {
    return Whole([&] { return os::ReadFileIfThere(JournalPath(place_.dir)).has_value(); });
  }
  void WriteJournal(std::span<const std::uint8_t> bytes) override {
    // It holds the file's bytes: as private as the file, and its owner's.
    Whole([&] { os::WriteNewFile(JournalPath(place_.dir), bytes, &Open()); });
  }
  void RemoveJournal() override {
    Whole([&] { os::RemoveFile(JournalPath(place_.dir)); });
  }

 private:
  os::File& Open() {
    if (!file_.IsOpen()) throw Failure(Name() + ": not open");
    return file_;
  }
  void CheckPosition(std::int64_t pos) const {
    if (pos < 0) throw Failure(Name() + ": negative position");
  }

  os::File file_;
  SaveFilePlace place_;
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

  std::optional<std::vector<std::uint8_t>> ReadJournal() override {
    return Whole([&] { return os::ReadFileIfThere(JournalPath(dir_)); });
  }
  void RemoveJournal() override {
    Whole([&] { os::RemoveFile(JournalPath(dir_)); });
  }

 private:
  std::filesystem::path dir_;
  std::string missing_reason_;  // of the last OpenSaveFile that found none
};

}  // namespace

std::unique_ptr<FileLayer> MakeDirectoryFileLayer(std::filesystem::path dir) {
  return std::make_unique<DirectoryFileLayer>(std::move(dir));
}

}  // namespace qvs
