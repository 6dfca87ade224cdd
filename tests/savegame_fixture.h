#pragma once
// What the savegame tests share: a fresh directory per test, a host that
// presses keys at chosen polls, a file layer that logs (and can break)
// every operation, and a Program built from them.
#include <gtest/gtest.h>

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
#include "support/temp_dir.h"
#include "support/test_file_layer.h"

namespace qvs::savetest {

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

// An editing session over a temporary directory, its file operations
// logged.
class SessionTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  KeysHost host;
  Pc pc{host};
  std::unique_ptr<FileLayer> disk = MakeDirectoryFileLayer(dir.path());
  test::TestFileLayer files{*disk};
  NameTables names;
  EditingSession session;
};

}  // namespace qvs::savetest
