/*
 * Wraps a real file layer so that chosen operations on the save file fail. Apart from Name, each
 * call on the wrapped file first asks FaultyFileLayer::Next, which logs and numbers it and decides
 * its fate; it then goes on to the real file or ends in a Failure. All files opened through one
 * layer share its log, so the numbers run on from one open to the next, and the layer must outlive
 * them.
 */
#include "support/faulty_file_layer.h"

#include <algorithm>

#include "pc/host_stop.h"
#include "screen/ends.h"

namespace qvs {

const char* FileOperationName(FileOperation op) {
  switch (op) {
    case FileOperation::Open: return "open";
    case FileOperation::Length: return "length";
    case FileOperation::Read: return "read";
    case FileOperation::Write: return "write";
    case FileOperation::Flush: return "flush";
    case FileOperation::Close: return "close";
    case FileOperation::NameCheck: return "name check";
    case FileOperation::Backup: return "backup";
  }
  return "?";
}

namespace {

[[noreturn]] void Injected(const std::string& name, FileOperation op) {
  throw Failure(name + ": injected fault: " + FileOperationName(op));
}

class FaultySaveFile : public SaveFile {
 public:
  FaultySaveFile(FaultyFileLayer& layer, std::unique_ptr<SaveFile> real)
      : layer_(layer), real_(std::move(real)) {}

  std::string Name() const override { return real_->Name(); }
  std::int64_t Length() override {
    if (layer_.Next(FileOperation::Length)) Injected(real_->Name(), FileOperation::Length);
    return real_->Length();
  }
  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    if (layer_.Next(FileOperation::Read)) Injected(real_->Name(), FileOperation::Read);
    return real_->ReadAt(pos, out);
  }
  void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
    if (layer_.Next(FileOperation::Write)) {
      // With ShortWriteAt(k, 10) and 64 bytes of data, the first 10 reach the file before the
      // fault. The default count is the largest size_t, so part equals the data's size and nothing
      // is written; a count of 0 does the same.
      const std::size_t part = std::min(layer_.ShortWriteBytes(), data.size());
      if (part > 0 && part < data.size()) real_->WriteAt(pos, data.first(part));
      Injected(real_->Name(), FileOperation::Write);
    }
    real_->WriteAt(pos, data);
  }
  void Flush() override {
    if (layer_.Next(FileOperation::Flush)) Injected(real_->Name(), FileOperation::Flush);
    real_->Flush();
  }
  void Close() override {
    // A refused close still lets go of the file, as close(2) does.
    const bool fail = layer_.Next(FileOperation::Close);
    real_->Close();
    if (fail) Injected(real_->Name(), FileOperation::Close);
  }
  bool StillAtItsName() override {
    if (layer_.Next(FileOperation::NameCheck)) Injected(real_->Name(), FileOperation::NameCheck);
    return real_->StillAtItsName();
  }
  void Backup() override {
    if (layer_.Next(FileOperation::Backup)) Injected(real_->Name(), FileOperation::Backup);
    real_->Backup();
  }
  bool CloseAsMissing() override {
    // Logged as a plain Close. On a fault the real file is already closed, and the caller does not
    // learn whether it had been created.
    const bool fail = layer_.Next(FileOperation::Close);
    const bool created = real_->CloseAsMissing();
    if (fail) Injected(real_->Name(), FileOperation::Close);
    return created;
  }

 private:
  FaultyFileLayer& layer_;
  std::unique_ptr<SaveFile> real_;
};

}  // namespace

bool FaultyFileLayer::Next(FileOperation op) {
  log_.push_back(op);
  // Taken after the push, so the first operation is 1 and the default fail_at_ of 0 matches none.
  const int k = static_cast<int>(log_.size());
  // Runs before the decision below, so a hook can still choose operation k to fail.
  if (before_each_) before_each_(op, k);
  const bool fail = k == fail_at_ ||
                    std::find(fail_every_.begin(), fail_every_.end(), op) != fail_every_.end();
  // Keeps the number of the first failure when FailEvery causes several.
  if (fail && !failed_) {
    failed_ = true;
    failed_at_ = k;
  }
  return fail;
}

std::unique_ptr<SaveFile> FaultyFileLayer::OpenSaveFile() {
  if (Next(FileOperation::Open)) Injected(std::string(kSaveFileName), FileOperation::Open);
  return std::make_unique<FaultySaveFile>(*this, real_.OpenSaveFile());
}

}  // namespace qvs
