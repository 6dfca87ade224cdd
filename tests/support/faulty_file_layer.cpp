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
  }
  return "?";
}

namespace {

[[noreturn]] void Injected(FileOperation op) {
  throw Failure(std::string("injected fault: ") + FileOperationName(op));
}

class FaultySaveFile : public SaveFile {
 public:
  FaultySaveFile(FaultyFileLayer& layer, std::unique_ptr<SaveFile> real)
      : layer_(layer), real_(std::move(real)) {}

  std::int64_t Length() override {
    if (layer_.Next(FileOperation::Length)) Injected(FileOperation::Length);
    return real_->Length();
  }
  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    if (layer_.Next(FileOperation::Read)) Injected(FileOperation::Read);
    return real_->ReadAt(pos, out);
  }
  void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
    if (layer_.Next(FileOperation::Write)) {
      const std::size_t part = std::min(layer_.ShortWriteBytes(), data.size());
      if (part > 0 && part < data.size()) real_->WriteAt(pos, data.first(part));
      Injected(FileOperation::Write);
    }
    real_->WriteAt(pos, data);
  }
  void Flush() override {
    if (layer_.Next(FileOperation::Flush)) Injected(FileOperation::Flush);
    real_->Flush();
  }
  void Close() override {
    // A refused close still lets go of the file, as close(2) does.
    const bool fail = layer_.Next(FileOperation::Close);
    real_->Close();
    if (fail) Injected(FileOperation::Close);
  }

 private:
  FaultyFileLayer& layer_;
  std::unique_ptr<SaveFile> real_;
};

}  // namespace

bool FaultyFileLayer::Next(FileOperation op) {
  log_.push_back(op);
  const int k = static_cast<int>(log_.size());
  const bool fail = k == fail_at_ ||
                    std::find(fail_every_.begin(), fail_every_.end(), op) != fail_every_.end();
  if (fail && !failed_) {
    failed_ = true;
    failed_at_ = k;
  }
  return fail;
}

std::unique_ptr<SaveFile> FaultyFileLayer::OpenSaveFile() {
  if (Next(FileOperation::Open)) Injected(FileOperation::Open);
  return std::make_unique<FaultySaveFile>(*this, real_.OpenSaveFile());
}

}  // namespace qvs
