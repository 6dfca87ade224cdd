#pragma once
// The file layer the tests use in place of the disk: it records every
// operation on the save file, the open included, and fails the ones a test
// chooses, the way a full, removed or read-only disk would.
//
// It passes each operation on to a real file layer or, made without one,
// keeps the save file in memory (`contents`), where it behaves as a real
// one does: reads come back short at the end, writes never extend the
// file, and nothing works once it is closed; with `missing` set there is
// no file to open. There the backup is a copy
// in `backup`, and the name check answers `still_at_its_name`.
//
// Each operation is first recorded in `log` and counted. Then a fault
// chosen for it (FailOperation, ShortWriteAt, FailEvery, FailNth) throws
// Failure("<file's name>: injected fault: <operation>"); otherwise its
// hooks, if any, run and may throw anything; then it is carried out. A
// close is carried out before its fault or
// hooks, as close(2) lets go of the file even when it reports an error.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include "savegame/file_layer.h"

namespace qvs::test {

// NameCheck is SaveFile::StillAtItsName, FolderFlush SaveFile::FlushFolder.
// The journal's: JournalCheck (SaveFile::LookAtJournal), JournalClaim,
// JournalWrite (SaveFile::FillJournal), JournalLock and JournalRead
// (FileLayer's) and JournalRemove (either's).
enum class FileOperation {
  Open,
  Length,
  Read,
  Write,
  Flush,
  FolderFlush,
  Close,
  NameCheck,
  Backup,
  JournalCheck,
  JournalClaim,
  JournalLock,
  JournalWrite,
  JournalRead,
  JournalRemove
};
const char* FileOperationName(FileOperation op);  // "open", "name check", ...
std::ostream& operator<<(std::ostream& out, FileOperation op);

struct FileOp {
  FileOperation kind = FileOperation::Open;
  std::int64_t pos = 0;  // reads and writes: where
  std::size_t size = 0;  // reads and writes: how many bytes
  bool operator==(const FileOp&) const = default;
};
std::ostream& operator<<(std::ostream& out, const FileOp& op);  // "write 552+112"

class TestFileLayer : public FileLayer {
 public:
  // The save file in memory, holding `contents`.
  explicit TestFileLayer(std::vector<std::uint8_t> contents = {});
  // Every operation passed on to `real`, which must outlive this layer.
  explicit TestFileLayer(FileLayer& real);

  std::unique_ptr<SaveFile> OpenSaveFile() override;
  std::string MissingName() const override;
  std::string MissingReason() const override;
  JournalLook LockJournal() override;
  std::optional<std::vector<std::uint8_t>> ReadJournal(std::uint64_t cap) override;
  void RemoveJournal() override;
  void LetGoOfJournal() override;

  // --- What was done ---------------------------------------------------
  // Every operation since the test last cleared it, in order.
  std::vector<FileOp> log;
  std::vector<FileOp> Ops(FileOperation kind) const;  // the log's of one kind
  std::vector<FileOperation> Kinds() const;           // the log's, kinds only
  // Operations over the whole run; clearing the log does not reset it.
  int OperationCount() const { return count_; }
  bool Failed() const { return failed_at_ > 0; }
  // The first operation a fault was injected into (counted from 1), or 0.
  int FailedAt() const { return failed_at_; }

  // The save file in memory; unused when passing on to a real layer.
  std::vector<std::uint8_t> contents;
  bool missing = false;  // true: there is no save file, and opening finds none
  std::optional<std::vector<std::uint8_t>> backup;   // what Backup copied
  bool still_at_its_name = true;                     // false: swapped or removed
  std::optional<std::vector<std::uint8_t>> journal;  // SAVE7.JNL, when there is one
  bool journal_held = false;                         // true: a running save owns it
  bool journal_dangling = false;                     // true: SAVE7.JNL is a link leading nowhere
  // What is at the journal's name in memory.
  JournalLook JournalThere() const;

  // --- Faults ----------------------------------------------------------
  // Operation k (counted from 1 over the whole run) fails.
  void FailOperation(int k) {
    fail_at_ = k;
    short_write_bytes_ = kWhole;
  }
  // Operation k, if it is a write, puts only its first `bytes` bytes into
  // the file and then fails; any other kind of operation just fails.
  void ShortWriteAt(int k, std::size_t bytes) {
    fail_at_ = k;
    short_write_bytes_ = bytes;
  }
  // Every operation of this kind fails, e.g. Open for a file the program
  // may not write, as the system refuses a read-write open of it.
  void FailEvery(FileOperation op) { fail_every_.insert(op); }
  // The n-th operation of this kind (counted from 1 over the run) fails.
  void FailNth(FileOperation op, int n) { fail_nth_[op] = n; }

  // --- Hooks -----------------------------------------------------------
  // Runs at every operation of this kind that no fault stopped: to throw
  // what a fault does not (HostStop, std::bad_alloc), or to note the
  // moment. One hook per kind; a new one replaces the old.
  using Hook = std::function<void(const FileOp&)>;
  void OnOperation(FileOperation op, Hook hook) { hooks_[op] = std::move(hook); }
  // The same for every kind, run before the kind's own hook: to slow the
  // disk down, or to look at the process at each step of a save.
  void OnAnyOperation(Hook hook) { any_hook_ = std::move(hook); }

 private:
  friend class TestSaveFile;
  static constexpr std::size_t kWhole = static_cast<std::size_t>(-1);
  struct Fault {
    bool due = false;
    std::size_t bytes_kept = kWhole;  // of a write that stops short
  };
  // Records and counts the operation, and says whether a fault is due.
  Fault Record(const FileOp& op);
  void RunHook(const FileOp& op);

  FileLayer* real_ = nullptr;
  int count_ = 0;
  std::map<FileOperation, int> counts_;
  int fail_at_ = 0;
  std::size_t short_write_bytes_ = kWhole;
  std::set<FileOperation> fail_every_;
  std::map<FileOperation, int> fail_nth_;
  std::map<FileOperation, Hook> hooks_;
  Hook any_hook_;
  int failed_at_ = 0;
};

}  // namespace qvs::test
