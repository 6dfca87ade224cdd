/*
 * Wraps a real file layer and makes chosen operations fail, so that callers can be run through
 * their error paths. An operation first asks the layer's Next, which logs it and decides whether
 * it fails; a failing one ends in a Failure thrown by Injected. The log is shared by the layer and
 * the files it opens, so operations are numbered across all of them.
 */
#include "savegame/faulty_file_layer.h"

#include <algorithm>

#include "screen/failure.h"

namespace qvs {

const char* FileOpName(FileOp op) {
  switch (op) {
    case FileOp::Open: return "open";
    case FileOp::Length: return "length";
    case FileOp::Read: return "read";
    case FileOp::Write: return "write";
    case FileOp::Flush: return "flush";
    case FileOp::Close: return "close";
  }
  return "?";
}

namespace {

[[noreturn]] void Injected(FileOp op) {
  throw Failure(std::string("injected fault: ") + FileOpName(op));
}

class FaultySaveFile : public SaveFile {
 public:
  FaultySaveFile(FaultyFileLayer& layer, std::unique_ptr<SaveFile> real)
      : layer_(layer), real_(std::move(real)) {}

  std::int64_t Length() override {
    if (layer_.Next(FileOp::Length)) Injected(FileOp::Length);
    return real_->Length();
  }
  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    if (layer_.Next(FileOp::Read)) Injected(FileOp::Read);
    return real_->ReadAt(pos, out);
  }
  void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
    if (layer_.Next(FileOp::Write)) {
      // A failing write can leave the start of its data in the file: with ShortWriteBytes at 5 and
      // 112 bytes to write, 5 arrive. With 0, or a number that covers all the data, none do.
      const std::size_t part = std::min(layer_.ShortWriteBytes(), data.size());
      if (part > 0 && part < data.size()) real_->WriteAt(pos, data.first(part));
      Injected(FileOp::Write);
    }
    real_->WriteAt(pos, data);
  }
  void Flush() override {
    if (layer_.Next(FileOp::Flush)) Injected(FileOp::Flush);
    real_->Flush();
  }
  void Close() override {
    // A refused close still lets go of the file, as close(2) does.
    const bool fail = layer_.Next(FileOp::Close);
    real_->Close();
    if (fail) Injected(FileOp::Close);
  }

 private:
  // Not owned; the layer must outlive the files it opened.
  FaultyFileLayer& layer_;
  std::unique_ptr<SaveFile> real_;
};

}  // namespace

bool FaultyFileLayer::Next(FileOp op) {
  log_.push_back(op);
  // Numbered from 1, so a fail_at_ of 3 fails the third operation and 0 matches none.
  const int k = static_cast<int>(log_.size());
  const bool fail = k == fail_at_ ||
                    std::find(fail_every_.begin(), fail_every_.end(), op) != fail_every_.end();
  // Only the first failure's number is kept.
  if (fail && !failed_) {
    failed_ = true;
    failed_at_ = k;
  }
  return fail;
}

std::unique_ptr<SaveFile> FaultyFileLayer::OpenSaveFile() {
  // Thrown before the real layer is asked, so nothing is opened or created.
  if (Next(FileOp::Open)) Injected(FileOp::Open);
  return std::make_unique<FaultySaveFile>(*this, real_.OpenSaveFile());
}

}  // namespace qvs
