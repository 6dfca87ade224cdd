// A stop from outside (SIGINT or SIGTERM in the window host) is seen at the
// program's next poll. Arriving while S is being carried out, it must let
// the save finish whole: SaveGalaxy polls only once every marked star is
// written and the file closed. Arriving before S, nothing is written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "editor_test_support.h"
#include "hosts/script/script.h"
#include "hosts/script/script_host.h"
#include "support/save_diff.h"

namespace qvs {
namespace {

// Raises the stop flag at the first write of the save file.
class WriteWatcher : public FileLayer {
 public:
  WriteWatcher(FileLayer& real, bool& stop) : real_(real), stop_(stop) {}
  std::unique_ptr<SaveFile> OpenSaveFile() override {
    return std::make_unique<File>(real_.OpenSaveFile(), stop_);
  }

 private:
  class File : public SaveFile {
   public:
    File(std::unique_ptr<SaveFile> real, bool& stop) : real_(std::move(real)), stop_(stop) {}
    std::string Name() const override { return real_->Name(); }
    std::int64_t Length() override { return real_->Length(); }
    std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) override { return real_->ReadAt(pos, out); }
    void WriteAt(std::int64_t pos, std::span<const std::uint8_t> data) override {
      stop_ = true;
      real_->WriteAt(pos, data);
    }
    void Flush() override { real_->Flush(); }
    void Close() override { real_->Close(); }
    bool StillAtItsName() override { return real_->StillAtItsName(); }
    void Backup() override { real_->Backup(); }
    bool CloseAsMissing() override { return real_->CloseAsMissing(); }

   private:
    std::unique_ptr<SaveFile> real_;
    bool& stop_;
  };
  FileLayer& real_;
  bool& stop_;
};

// Stops the run at the first poll after the flag is raised, as the window
// host does on a signal; raises it itself once the script is played out
// when asked to.
class StoppableHost : public ScriptHost {
 public:
  StoppableHost(Script script, bool& stop, bool stop_when_played)
      : ScriptHost(std::move(script)), stop_(stop), stop_when_played_(stop_when_played) {}
  void Poll(Pc& pc) override {
    if (stop_when_played_ && Finished()) stop_ = true;
    if (stop_) throw HostStop{HostStop::Reason::Signal};
    ScriptHost::Poll(pc);
  }

 private:
  bool& stop_;
  bool stop_when_played_;
};

class StopDuringSaveTest : public edtest::SessionTest {
 protected:
  void SetUp() override {
    std::vector<edtest::StarSpec> stars = edtest::CornerStars();
    for (int i = 0; i < 4; ++i) {
      edtest::StarSpec s;
      s.x = 100 + 80 * i, s.y = 120 + 60 * i, s.size = 30;
      stars.push_back(s);
    }
    WriteGalaxy(stars);
  }
  // Sizes of stars 3 to 6 edited, then S.
  static std::string EditAndSave() {
    std::string script = "key 2\n";
    for (int i = 0; i < 4; ++i)
      script += Click(100 + 80 * i, 120 + 60 * i) + ClickRow(4) + "type 9" + std::to_string(i) + "\nkey Enter\n";
    return script + "key S\nkey x\n";
  }
  // Runs the program as qvsedit does, stopped when `stop` is raised.
  bool RunStoppable(const std::string& script, bool stop_when_played = false) {
    bool stop = false;
    auto disk = MakeDirectoryFileLayer(dir.path());
    WriteWatcher files(*disk, stop);
    StoppableHost host(*ParseScript(script), stop, stop_when_played);
    Pc pc(host);
    try {
      RunProgram(pc, files);
    } catch (const HostStop& stopped) {
      return stopped.reason == HostStop::Reason::Signal;
    }
    return false;
  }
};

TEST_F(StopDuringSaveTest, AStopArrivingWhileSavingLetsEveryMarkedStarBeWritten) {
  Session(EditAndSave());
  const std::vector<std::uint8_t> whole_save = Saved().bytes();
  ASSERT_NE(whole_save, original.bytes());
  for (int s = 3; s <= 6; ++s) ASSERT_EQ(Saved().StarFieldValue(s, StarField::PlanetSize), 90 + s - 3);

  original.WriteTo(dir.path());
  EXPECT_TRUE(RunStoppable(EditAndSave()));
  EXPECT_TRUE(Saved().bytes() == whole_save);
}

TEST_F(StopDuringSaveTest, AStopAfterTheEditsBeforeSWritesNothing) {
  std::string script = EditAndSave();
  script.erase(script.find("key S"));
  EXPECT_TRUE(RunStoppable(script, true));
  EXPECT_TRUE(Saved().bytes() == original.bytes());
}

}  // namespace
}  // namespace qvs
