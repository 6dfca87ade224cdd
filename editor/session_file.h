#pragma once
// The save file an editing session keeps open from loading to saving.
// However the session ends, a file still open is closed as it stands, the
// way DOS closes a program's files at its end: a refused close then changes
// nothing in the file and must not turn that end into a failure.
#include <memory>
#include <string>

#include "savegame/file_layer.h"
#include "savegame/guarded_write.h"

namespace qvs {

class SessionFile {
 public:
  SessionFile() = default;
  explicit SessionFile(std::unique_ptr<SaveFile> file) : file_(std::move(file)) {}
  ~SessionFile() { CloseQuietly(); }
  SessionFile(SessionFile&&) noexcept = default;
  SessionFile& operator=(SessionFile&& other) noexcept;

  bool IsOpen() const { return file_ != nullptr; }
  // Keeps the file's bytes as they are now, what the session was loaded
  // from; a save writes nothing into a file that no longer holds them.
  void TakeSnapshot();
  const FileSnapshot& AsRead() const { return as_read_; }
  // Throws Failure when no file is open.
  SaveFile& Get();
  // A refused close throws Failure and keeps the file, so the end still
  // lets go of it.
  void Close();

 private:
  void CloseQuietly() noexcept;
  std::unique_ptr<SaveFile> file_;
  FileSnapshot as_read_;
};

}  // namespace qvs
