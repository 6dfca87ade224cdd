/*
 * Puts a recording, fault-injecting wrapper around a save file that is either a real layer's or a
 * vector in memory. OpenSaveFile builds the pair: a TestSaveFile outside, the file that does the
 * work inside. The wrapper reports to the layer through Record, which decides on a fault, and
 * RunHook, then calls the inner file. Log, counters, faults and the in-memory contents, backup and
 * journal all live in the layer, so they carry over from one opened file to the next, and the
 * layer must outlive the files it opens.
 */
#include "support/test_file_layer.h"

#include <algorithm>
#include <string>

#include "savegame/journal.h"
#include "base/ends.h"

namespace qvs::test {

const char* FileOperationName(FileOperation op) {
  switch (op) {
    case FileOperation::Open:
      return "open";
    case FileOperation::Length:
      return "length";
    case FileOperation::Read:
      return "read";
    case FileOperation::Write:
      return "write";
    case FileOperation::Flush:
      return "flush";
    case FileOperation::Close:
      return "close";
    case FileOperation::NameCheck:
      return "name check";
    case FileOperation::Backup:
      return "backup";
    case FileOperation::FolderFlush:
      return "folder flush";
    case FileOperation::JournalCheck:
      return "journal check";
    case FileOperation::JournalClaim:
      return "journal claim";
    case FileOperation::JournalLock:
      return "journal lock";
    case FileOperation::JournalWrite:
      return "journal write";
    case FileOperation::JournalRead:
      return "journal read";
    case FileOperation::JournalRemove:
      return "journal removal";
  }
  // Reached only by a value that is none of the enumerators; with no default case, a compiler can
  // warn when a new one is left out.
  return "?";
}

std::ostream& operator<<(std::ostream& out, FileOperation op) {
  return out << FileOperationName(op);
}

std::ostream& operator<<(std::ostream& out, const FileOp& op) {
  out << op.kind;
  // Backups and journal writes carry a size too, but it is not printed.
  if (op.kind == FileOperation::Read || op.kind == FileOperation::Write)
    out << " " << op.pos << "+" << op.size;
  return out;
}

namespace {

// Named like the system's own failures, so the reasons shown at the end
// read the same.
[[noreturn]] void Inject(const std::string& name, FileOperation op) {
  throw Failure(name + ": injected fault: " + FileOperationName(op));
}

// The save file in memory, with the real one's rules.
class MemorySaveFile : public SaveFile {
 public:
  // bytes_ refers to the layer's own vector, so a test sees each write at once and a reopened file
  // still has it.
  explicit MemorySaveFile(TestFileLayer& layer) : layer_(layer), bytes_(layer.contents) {}

  std::string Name() const override { return std::string(kSaveFileName); }
  std::string Folder() const override { return "(memory)"; }

  std::int64_t Length() override {
    Open();
    return static_cast<std::int64_t>(bytes_.size());
  }
  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    Open();
    if (pos < 0) throw Failure("read before the start of the file");
    const auto at = static_cast<std::size_t>(pos);
    if (at >= bytes_.size()) return 0;
    // With 10 bytes in the file, a read of 4 at position 8 gives 2; one at 10 or beyond has
    // already given 0.
    const std::size_t n = std::min(out.size(), bytes_.size() - at);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
    return n;
  }
  void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
    Open();
    // The sign is tested first, as the cast would make a negative position huge. A write may end
    // exactly at the last byte; one that goes past it throws before anything is copied.
    if (pos < 0 || static_cast<std::size_t>(pos) + data.size() > bytes_.size())
      throw Failure("write outside the file");
    std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(pos));
  }
  void Flush() override { Open(); }
  void Close() override {
    Open();
    closed_ = true;
  }
  void FlushFolder() override { Open(); }
  bool StillAtItsName() override {
    Open();
    return layer_.still_at_its_name;
  }
  void Backup(std::span<const std::uint8_t> bytes) override {
    Open();
    layer_.backup.emplace(bytes.begin(), bytes.end());
  }
  JournalLook ClaimJournal() override {
    Open();
    // A journal already there is left untouched and reported. None therefore means the claim
    // succeeded and an empty journal now exists, which a later look no longer reports as None.
    if (const JournalLook there = LookAtJournal(); there != JournalLook::None) return there;
    layer_.journal.emplace();
    return JournalLook::None;
  }
  JournalLook LookAtJournal() override {
    Open();
    return layer_.JournalThere();
  }
  void FillJournal(std::span<const std::uint8_t> bytes) override {
    Open();
    layer_.journal.emplace(bytes.begin(), bytes.end());
  }
  void RemoveJournal() override {
    Open();
    layer_.journal.reset();
  }
  // No lock is kept in memory, so there is nothing to release, and the call works even after
  // Close.
  void LetGoOfJournal() override {}

 private:
  // Opens nothing: it is the check that the file has not been closed, so a second Close throws as
  // well.
  void Open() const {
    if (closed_) throw Failure("the file is closed");
  }
  TestFileLayer& layer_;
  std::vector<std::uint8_t>& bytes_;
  bool closed_ = false;
};

}  // namespace

// Kept out of the unnamed namespace so that it is the class TestFileLayer names as a friend; it
// needs the private Record, RunHook and Fault.
class TestSaveFile : public SaveFile {
 public:
  TestSaveFile(TestFileLayer& layer, std::unique_ptr<SaveFile> inner)
      : layer_(layer), inner_(std::move(inner)) {}

  std::string Name() const override { return inner_->Name(); }

  std::int64_t Length() override {
    Begin({FileOperation::Length});
    return inner_->Length();
  }
  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    Begin({FileOperation::Read, pos, out.size()});
    return inner_->ReadAt(pos, out);
  }
  void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
    const FileOp op{FileOperation::Write, pos, data.size()};
    // Begin is not used here because the fault's bytes_kept is needed before throwing.
    const TestFileLayer::Fault fault = layer_.Record(op);
    if (fault.due) {
      // An ordinary fault leaves bytes_kept at the largest size_t, which min cuts to the full
      // length, so nothing is written. With 40 bytes kept of 112, the first 40 reach the inner
      // file and then the write fails.
      const std::size_t kept = std::min(fault.bytes_kept, data.size());
      if (kept > 0 && kept < data.size()) inner_->WriteAt(pos, data.first(kept));
      Inject(inner_->Name(), op.kind);
    }
    layer_.RunHook(op);
    inner_->WriteAt(pos, data);
  }
  void Flush() override {
    Begin({FileOperation::Flush});
    inner_->Flush();
  }
  void Close() override {
    const FileOp op{FileOperation::Close};
    // The fault is decided before the inner close but thrown after it. If the inner close itself
    // throws, neither the injected fault nor the hook follows.
    const bool fail = layer_.Record(op).due;
    inner_->Close();
    if (fail) Inject(inner_->Name(), op.kind);
    layer_.RunHook(op);
  }
  std::string Folder() const override { return inner_->Folder(); }
  void FlushFolder() override {
    Begin({FileOperation::FolderFlush});
    inner_->FlushFolder();
  }
  bool StillAtItsName() override {
    Begin({FileOperation::NameCheck});
    return inner_->StillAtItsName();
  }
  void Backup(std::span<const std::uint8_t> bytes) override {
    Begin({FileOperation::Backup, 0, bytes.size()});
    inner_->Backup(bytes);
  }
  JournalLook ClaimJournal() override {
    Begin({FileOperation::JournalClaim});
    return inner_->ClaimJournal();
  }
  JournalLook LookAtJournal() override {
    Begin({FileOperation::JournalCheck});
    return inner_->LookAtJournal();
  }
  void FillJournal(std::span<const std::uint8_t> bytes) override {
    Begin({FileOperation::JournalWrite, 0, bytes.size()});
    inner_->FillJournal(bytes);
  }
  void RemoveJournal() override {
    Begin({FileOperation::JournalRemove});
    inner_->RemoveJournal();
  }
  void LetGoOfJournal() override { inner_->LetGoOfJournal(); }

 private:
  // A fault or a throwing hook leaves here by exception, so the caller's inner call is never made.
  // A faulted operation does not reach its hooks.
  void Begin(const FileOp& op) {
    if (layer_.Record(op).due) Inject(inner_->Name(), op.kind);
    layer_.RunHook(op);
  }

  TestFileLayer& layer_;
  std::unique_ptr<SaveFile> inner_;
};

TestFileLayer::TestFileLayer(std::vector<std::uint8_t> contents_in)
    : contents(std::move(contents_in)) {}

// A non-null real_ is what sends the other methods to the real layer instead of the fields in
// memory.
TestFileLayer::TestFileLayer(FileLayer& real) : real_(&real) {}

std::unique_ptr<SaveFile> TestFileLayer::OpenSaveFile() {
  const FileOp op{FileOperation::Open};
  // Recorded before it is known whether there is a file, so an open that finds none is still
  // logged and counted.
  if (Record(op).due) Inject(std::string(kSaveFileName), op.kind);
  RunHook(op);
  // missing matters only without a real layer. A null file is returned bare, not wrapped, so the
  // caller can tell.
  std::unique_ptr<SaveFile> inner = real_     ? real_->OpenSaveFile()
                                    : missing ? nullptr
                                              : std::make_unique<MemorySaveFile>(*this);
  if (!inner) return nullptr;
  return std::make_unique<TestSaveFile>(*this, std::move(inner));
}

std::string TestFileLayer::MissingName() const {
  return real_ ? real_->MissingName() : std::string(kSaveFileName);
}

std::string TestFileLayer::MissingReason() const {
  return real_ ? real_->MissingReason() : FileLayer::MissingReason();
}

JournalLook TestFileLayer::JournalThere() const {
  // The order decides: a dangling link wins over everything else, and journal_held has no effect
  // while journal is empty.
  if (journal_dangling) return JournalLook::DanglingLink;
  if (!journal) return JournalLook::None;
  return journal_held ? JournalLook::HeldByASave : JournalLook::Left;
}

JournalLook TestFileLayer::LockJournal() {
  const FileOp op{FileOperation::JournalLock};
  if (Record(op).due) Inject(std::string(kJournalFileName), op.kind);
  RunHook(op);
  // In memory this takes no lock and changes nothing; it only reports the state the test has set
  // up.
  return real_ ? real_->LockJournal() : JournalThere();
}

std::optional<std::vector<std::uint8_t>> TestFileLayer::ReadJournal(std::uint64_t cap) {
  const FileOp op{FileOperation::JournalRead};
  if (Record(op).due) Inject(std::string(kJournalFileName), op.kind);
  RunHook(op);
  if (real_) return real_->ReadJournal(cap);
  // A journal of exactly cap bytes is returned; one byte more gives nullopt, the same answer as no
  // journal.
  if (journal && journal->size() > cap) return std::nullopt;
  return journal;
}

void TestFileLayer::RemoveJournal() {
  // Shares its kind with the removal through an open save file, so FailNth counts both together.
  const FileOp op{FileOperation::JournalRemove};
  if (Record(op).due) Inject(std::string(kJournalFileName), op.kind);
  RunHook(op);
  if (real_) {
    real_->RemoveJournal();
  } else {
    journal.reset();
  }
}

void TestFileLayer::LetGoOfJournal() {
  if (real_) real_->LetGoOfJournal();
}

std::vector<FileOp> TestFileLayer::Ops(FileOperation kind) const {
  std::vector<FileOp> found;
  for (const FileOp& op : log)
    if (op.kind == kind) found.push_back(op);
  return found;
}

std::vector<FileOperation> TestFileLayer::Kinds() const {
  std::vector<FileOperation> kinds;
  for (const FileOp& op : log) kinds.push_back(op.kind);
  return kinds;
}

TestFileLayer::Fault TestFileLayer::Record(const FileOp& op) {
  log.push_back(op);
  // Both counts start at 1, so the initial fail_at_ of 0 matches nothing. In the run open, read,
  // read, the last has k 3 and nth 2: FailOperation(3) and FailNth(Read, 2) both hit it.
  const int k = ++count_;
  const int nth = ++counts_[op.kind];
  Fault fault;
  if (k == fail_at_) {
    fault.due = true;
    fault.bytes_kept = short_write_bytes_;
  }
  const auto every = fail_nth_.find(op.kind);
  // Only due is set, so a short write chosen for the same operation keeps its byte count.
  if (fail_every_.count(op.kind) > 0 || (every != fail_nth_.end() && every->second == nth))
    fault.due = true;
  // Later faults leave the first one's number in place.
  if (fault.due && failed_at_ == 0) failed_at_ = k;
  return fault;
}

void TestFileLayer::RunHook(const FileOp& op) {
  if (any_hook_) any_hook_(op);
  const auto hook = hooks_.find(op.kind);
  // An empty std::function throws when called, so a hook registered empty is skipped.
  if (hook != hooks_.end() && hook->second) hook->second(op);
}

}  // namespace qvs::test
