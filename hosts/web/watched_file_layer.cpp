#include "hosts/web/watched_file_layer.h"

#include <utility>

namespace qvs {

namespace {

class WatchedSaveFile : public SaveFile {
 public:
  WatchedSaveFile(std::unique_ptr<SaveFile> file, std::function<void()> on_write)
      : file_(std::move(file)), on_write_(std::move(on_write)) {}

  std::int64_t Length() override { return file_->Length(); }
  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
    return file_->ReadAt(pos, out);
  }
  void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
    try {
      file_->WriteAt(pos, data);
    } catch (...) {
      on_write_();  // a write that failed part way may still have changed bytes
      throw;
    }
    on_write_();
  }
  void Flush() override { file_->Flush(); }
  void Close() override { file_->Close(); }

 private:
  std::unique_ptr<SaveFile> file_;
  std::function<void()> on_write_;
};

class WatchedFileLayer : public FileLayer {
 public:
  WatchedFileLayer(std::unique_ptr<FileLayer> files, std::function<void()> on_write)
      : files_(std::move(files)), on_write_(std::move(on_write)) {}

  std::unique_ptr<SaveFile> OpenSaveFile() override {
    return std::make_unique<WatchedSaveFile>(files_->OpenSaveFile(), on_write_);
  }

 private:
  std::unique_ptr<FileLayer> files_;
  std::function<void()> on_write_;
};

}  // namespace

std::unique_ptr<FileLayer> WatchWrites(std::unique_ptr<FileLayer> files,
                                       std::function<void()> on_write) {
  return std::make_unique<WatchedFileLayer>(std::move(files), std::move(on_write));
}

}  // namespace qvs
