#pragma once
// A file layer for tests that fails on purpose: it wraps a real one, counts
// every operation on the save file (the open included) and makes a chosen
// one fail, or a write stop short, the way a full or removed disk would.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "savegame/file_layer.h"

namespace qvs {

enum class FileOperation { Open, Length, Read, Write, Flush, Close, NameCheck, Backup };
const char* FileOperationName(FileOperation op);

class FaultyFileLayer : public FileLayer {
 public:
  // The real file layer is borrowed and must outlive this one.
  explicit FaultyFileLayer(FileLayer& real) : real_(real) {}

  // Operation k (counted from 1 over the whole run) fails with a Failure.
  void FailOperation(int k) { fail_at_ = k; }
  // Operation k, if it is a write, puts only its first `bytes` bytes into
  // the file and then fails; any other kind of operation just fails.
  void ShortWriteAt(int k, std::size_t bytes) {
    fail_at_ = k;
    short_write_bytes_ = bytes;
  }
  // Every operation of this kind fails, e.g. Open for a file the program may
  // not write, as the system refuses a read-write open of a read-only file.
  void FailEvery(FileOperation op) { fail_every_.push_back(op); }
  // Called before every operation is carried out (the failing one too),
  // with its kind and number: to slow a write down, or to look at the
  // process while it runs.
  void BeforeEach(std::function<void(FileOperation, int)> hook) { before_each_ = std::move(hook); }

  // Every operation asked for so far, in order, the failed one included.
  const std::vector<FileOperation>& Operations() const { return log_; }
  bool Failed() const { return failed_; }
  // The operation that failed (1-based), or 0.
  int FailedAt() const { return failed_at_; }

  std::unique_ptr<SaveFile> OpenSaveFile() override;

  // Counts the operation; true when it is to fail. For the wrapped file.
  bool Next(FileOperation op);
  std::size_t ShortWriteBytes() const { return short_write_bytes_; }

 private:
  FileLayer& real_;
  int fail_at_ = 0;
  std::size_t short_write_bytes_ = static_cast<std::size_t>(-1);
  std::vector<FileOperation> fail_every_;
  std::function<void(FileOperation, int)> before_each_;
  std::vector<FileOperation> log_;
  bool failed_ = false;
  int failed_at_ = 0;
};

}  // namespace qvs
