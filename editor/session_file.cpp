#include "editor/session_file.h"

#include "base/ends.h"

namespace qvs {

SessionFile& SessionFile::operator=(SessionFile&& other) noexcept {
  if (this != &other) {
    CloseQuietly();
    file_ = std::move(other.file_);
    as_read_ = std::move(other.as_read_);
  }
  return *this;
}

SaveFile& SessionFile::Get() {
  if (!file_) throw Failure("the save file is not open");
  return *file_;
}

void SessionFile::TakeSnapshot() { as_read_ = qvs::TakeSnapshot(Get()); }

void SessionFile::Close() {
  Get().Close();
  file_.reset();
}

void SessionFile::CloseQuietly() noexcept {
  if (!file_) return;
  try {
    file_->Close();
  } catch (...) {  // nothing may leave a destructor; the file is let go either way
  }
  file_.reset();
}

}  // namespace qvs
