/*
 * Wraps a file layer, and each save file opened through it, so that a callback runs after every
 * WriteAt and Backup. The callback travels from WatchWrites into the layer, and OpenSaveFile gives
 * each file a copy. All other calls pass straight to the wrapped object, so journal writes and
 * flushes are not told of.
 */
#include "hosts/web/watched_file_layer.h"

#include <utility>

namespace qvs {

namespace {

using OnWrite = std::function<void(WrittenFile)>;

// Runs `write`, then tells of it; also when it fails part way, since
// bytes may have changed all the same.
template <typename Write>
void Told(const OnWrite& on_write, WrittenFile which, Write&& write) {
  try {
    write();
  } catch (...) {
    on_write(which);
    // The caller gets the write's own exception, as it would without the wrapper, unless on_write
    // throws first.
    throw;
  }
  // Outside the try, so an exception from on_write is not taken for a failed write and told twice.
  on_write(which);
}

class WatchedSaveFile : public SaveFile {
 public:
  WatchedSaveFile(std::unique_ptr<SaveFile> file, OnWrite on_write)
      : file_(std::move(file)), on_write_(std::move(on_write)) {}

  std::string Name() const override { return file_->Name(); }
  std::int64_t Length() override { return file_->Length(); }
  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    return file_->ReadAt(pos, out);
  }
  void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
    // Told runs the lambda before it returns, so the captured references are still alive. Each
    // call is told of by itself: a save made in three writes rings three times.
    Told(on_write_, WrittenFile::Save, [&] { file_->WriteAt(pos, data); });
  }
  std::string Folder() const override { return file_->Folder(); }
  void Flush() override { file_->Flush(); }
  void FlushFolder() override { file_->FlushFolder(); }
  void Close() override { file_->Close(); }
  bool StillAtItsName() override { return file_->StillAtItsName(); }
  JournalLook ClaimJournal() override { return file_->ClaimJournal(); }
  JournalLook LookAtJournal() override { return file_->LookAtJournal(); }
  void FillJournal(std::span<const std::uint8_t> bytes) override { file_->FillJournal(bytes); }
  void RemoveJournal() override { file_->RemoveJournal(); }
  void LetGoOfJournal() override { file_->LetGoOfJournal(); }
  void Backup(std::span<const std::uint8_t> bytes) override {
    Told(on_write_, WrittenFile::Backup, [&] { file_->Backup(bytes); });
  }

 private:
  std::unique_ptr<SaveFile> file_;
  // The file's own copy, so telling does not depend on the layer still being there.
  OnWrite on_write_;
};

class WatchedFileLayer : public FileLayer {
 public:
  WatchedFileLayer(std::unique_ptr<FileLayer> files, OnWrite on_write)
      : files_(std::move(files)), on_write_(std::move(on_write)) {}

  std::unique_ptr<SaveFile> OpenSaveFile() override {
    std::unique_ptr<SaveFile> file = files_->OpenSaveFile();
    // Null goes on as it is, so the caller can still tell that no file was opened; a wrapper
    // around it would look like an open one.
    if (!file) return nullptr;
    return std::make_unique<WatchedSaveFile>(std::move(file), on_write_);
  }
  std::string MissingName() const override { return files_->MissingName(); }
  std::string MissingReason() const override { return files_->MissingReason(); }
  JournalLook LockJournal() override { return files_->LockJournal(); }
  std::optional<std::vector<std::uint8_t>> ReadJournal(std::uint64_t cap) override {
    return files_->ReadJournal(cap);
  }
  void RemoveJournal() override { files_->RemoveJournal(); }
  void LetGoOfJournal() override { files_->LetGoOfJournal(); }

 private:
  std::unique_ptr<FileLayer> files_;
  OnWrite on_write_;
};

}  // namespace

// Takes over `files`. Whatever on_write refers to must outlive the returned layer and the files
// opened through it.
std::unique_ptr<FileLayer> WatchWrites(std::unique_ptr<FileLayer> files, OnWrite on_write) {
  return std::make_unique<WatchedFileLayer>(std::move(files), std::move(on_write));
}

}  // namespace qvs
