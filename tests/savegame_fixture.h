#pragma once
// What the savegame tests share: a fresh directory per test, a host that
// presses keys at chosen polls, a file layer that logs (and can break)
// every operation, and a Program built from them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editing_session.h"
#include "hosts/common/screen_text.h"
#include "savegame/file_layer.h"
#include "pc/host_stop.h"
#include "screen/ends.h"

namespace qvs::testing {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("qvs-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Presses each key at its poll number (counted from 1) and keeps the screen
// as it stood at that moment; once every key is out it stops the run.
class KeysHost : public Host {
 public:
  void PressAt(int poll, Key key) { keys_[poll] = key; }

  void Poll(Pc& pc) override {
    ++polls_;
    auto it = keys_.find(polls_);
    if (it != keys_.end()) {
      pc.keyboard.Push(it->second);
      screens_at_keys_.push_back(ScreenRows(pc));
    }
    if (keys_.empty() || polls_ > keys_.rbegin()->first + 1000)
      throw HostStop{HostStop::Reason::InputExhausted};
  }
  void Pause(Pc&, double) override {}
  void Tone(Pc&, int, double) override {}

  int polls() const { return polls_; }
  const std::vector<std::vector<std::string>>& screens_at_keys() const { return screens_at_keys_; }

 private:
  std::map<int, Key> keys_;
  int polls_ = 0;
  std::vector<std::vector<std::string>> screens_at_keys_;
};

struct FileOp {
  enum Kind { Open, Length, Read, Write, Flush, Close } kind;
  std::int64_t pos = 0;
  std::size_t size = 0;
  bool operator==(const FileOp&) const = default;
};

// Passes everything to the real layer and logs it; fail_write, when set,
// makes that write (counted from 1) throw Failure before it touches the file.
class RecordingFileLayer : public FileLayer {
 public:
  explicit RecordingFileLayer(FileLayer& inner) : inner_(inner) {}
  std::vector<FileOp> log;
  std::optional<int> fail_write;

  std::unique_ptr<SaveFile> OpenSaveFile() override {
    log.push_back({FileOp::Open});
    return std::make_unique<File>(*this, inner_.OpenSaveFile());
  }
  std::vector<FileOp> Ops(FileOp::Kind kind) const {
    std::vector<FileOp> found;
    for (const auto& op : log)
      if (op.kind == kind) found.push_back(op);
    return found;
  }

 private:
  class File : public SaveFile {
   public:
    File(RecordingFileLayer& owner, std::unique_ptr<SaveFile> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    std::string Name() const override { return inner_->Name(); }
    std::int64_t Length() override {
      owner_.log.push_back({FileOp::Length});
      return inner_->Length();
    }
    std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override {
      owner_.log.push_back({FileOp::Read, pos, out.size()});
      return inner_->ReadAt(pos, out);
    }
    void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
      owner_.log.push_back({FileOp::Write, pos, data.size()});
      if (owner_.fail_write && ++writes_ == *owner_.fail_write) throw Failure("disk full");
      inner_->WriteAt(pos, data);
    }
    void Flush() override {
      owner_.log.push_back({FileOp::Flush});
      inner_->Flush();
    }
    void Close() override {
      owner_.log.push_back({FileOp::Close});
      inner_->Close();
    }
    // Checks and the backup are no operations on the save file's bytes.
    bool StillAtItsName() override { return inner_->StillAtItsName(); }
    void Backup() override { inner_->Backup(); }
    bool CloseAsMissing() override {
      owner_.log.push_back({FileOp::Close});
      return inner_->CloseAsMissing();
    }

   private:
    RecordingFileLayer& owner_;
    std::unique_ptr<SaveFile> inner_;
    int writes_ = 0;
  };
  FileLayer& inner_;
};

// An editing session over a temporary directory, its file operations
// logged.
class SessionTest : public ::testing::Test {
 protected:
  TempDir dir;
  KeysHost host;
  Pc pc{host};
  std::unique_ptr<FileLayer> disk = MakeDirectoryFileLayer(dir.path());
  RecordingFileLayer files{*disk};
  NameTables names;
  EditingSession session;
};

}  // namespace qvs::testing
