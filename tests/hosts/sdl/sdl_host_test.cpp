// The real window host, on SDL's invisible "dummy" video driver: events
// pushed into SDL's queue at chosen moments of a run of the program, as
// the desktop would send them. What the host does with drops, close
// requests and its own keys, and what the program then sees.
#include "hosts/sdl/sdl_host.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/program.h"
#include "savegame/file_layer.h"
#include "savegame/sample_galaxy.h"
#include "pc/host_stop.h"

namespace qvs::test {
namespace {

namespace fs = std::filesystem;

// Runs the program on the window host; before each poll, the first
// waiting step whose moment has come pushes its events.
class DrivenHost : public Host {
 public:
  struct Step {
    std::function<bool(const Pc&)> when;
    std::function<void(Pc&)> push;
  };

  explicit DrivenHost(SdlHost& window) : window_(window) {}

  void Poll(Pc& pc) override {
    if (!steps.empty() && steps.front().when(pc)) {
      steps.front().push(pc);
      steps.pop_front();
    }
    window_.Poll(pc);
    keys_after_poll.push_back(pc.keyboard.Count());
    if (std::chrono::steady_clock::now() > deadline_)
      throw HostStop{HostStop::Reason::InputExhausted};
  }
  void Pause(Pc& pc, double seconds) override { window_.Pause(pc, seconds); }
  void Tone(Pc& pc, int hz, double ticks) override { window_.Tone(pc, hz, ticks); }

  std::deque<Step> steps;
  std::vector<int> keys_after_poll;

 private:
  SdlHost& window_;
  // A step that never comes due ends the run instead of hanging it.
  std::chrono::steady_clock::time_point deadline_ =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
};

bool AtMenu(const Pc& pc) { return pc.status.menu_waiting; }

void PushKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

// A key that types a character: its press, then its text, as SDL sends them.
void PushText(const char* text) {
  PushKey(static_cast<SDL_Keycode>(text[0]), SDL_SCANCODE_UNKNOWN);
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  SDL_PushEvent(&event);
}

// A drop as SDL delivers it: the path in memory SDL frees.
void PushDrop(const fs::path& path) {
  SDL_Event event{};
  event.type = SDL_DROPFILE;
  event.drop.file = SDL_strdup(path.string().c_str());
  SDL_PushEvent(&event);
}

void PushClose() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&event);
}

class SdlHostTest : public ::testing::Test {
 protected:
  SdlHostTest() : before_(fs::current_path()) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    root_ = fs::temp_directory_path() /
            ("qvs-sdl-host-" + std::to_string(SDL_GetPerformanceCounter()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const char* game : {"first", "second"}) {
      fs::create_directories(root_ / game);
      const auto bytes = MakeSampleSaveFile();
      std::ofstream(root_ / game / "SAVE7.GAM", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    fs::current_path(root_ / "first");
  }
  ~SdlHostTest() override {
    fs::current_path(before_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Runs the program to its end in a window; nothing when the host stopped it.
  std::optional<EndKind> Run(DrivenHost& host) {
    auto files = MakeDirectoryFileLayer(".");
    Pc pc(host);
    try {
      return RunProgram(pc, *files);
    } catch (const HostStop& stop) {
      stopped_by = stop.reason;
      return std::nullopt;
    }
  }

  std::unique_ptr<SdlHost> Window(WindowOptions options = {}) {
    std::string error;
    auto window = SdlHost::Open(options, &error);
    EXPECT_TRUE(window) << error;
    return window;
  }

  static std::string Title() {
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (!window) {
      for (Uint32 id = 2; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
    }
    return window ? SDL_GetWindowTitle(window) : "";
  }

  fs::path root_;
  std::optional<HostStop::Reason> stopped_by;

 private:
  fs::path before_;
};

const std::string kDash = "QVSEDIT \xE2\x80\x93 ";

TEST_F(SdlHostTest, AFolderOrSaveFileDroppedOnTheMenuBecomesTheGameFolder) {
  auto window = Window();
  ASSERT_TRUE(window);
  EXPECT_EQ(Title(), kDash + "first");
  DrivenHost host(*window);
  fs::rename(root_ / "second" / "SAVE7.GAM", root_ / "second" / "sAVE7.gam");
  host.steps.push_back({AtMenu, [&](Pc&) { PushDrop(root_ / "second" / "sAVE7.gam"); }});
  host.steps.push_back(
      {[&](const Pc&) { return Title() == kDash + "second"; }, [](Pc&) { PushText("5"); }});
  EXPECT_EQ(Run(host), EndKind::Quit);
  EXPECT_EQ(fs::current_path(), fs::canonical(root_ / "second"));
  EXPECT_EQ(Title(), kDash + "second");
}

TEST_F(SdlHostTest, DropsOfOtherFilesOrOutsideTheMenuAreIgnored) {
  auto window = Window();
  ASSERT_TRUE(window);
  std::ofstream(root_ / "notes.txt") << "x";
  DrivenHost host(*window);
  host.steps.push_back({AtMenu, [&](Pc&) {
                          PushDrop(root_ / "notes.txt");
                          PushDrop(root_ / "nowhere");
                          PushText("2");
                        }});
  // The map shows: the session has the file open.
  host.steps.push_back(
      {[](const Pc& pc) { return pc.mode == ScreenMode::Graphics && !pc.status.menu_waiting; },
       [&](Pc&) { PushDrop(root_ / "second"); }});
  host.steps.push_back({[](const Pc&) { return true; }, [](Pc&) { PushText("q"); }});
  EXPECT_EQ(Run(host), EndKind::Quit);
  EXPECT_EQ(fs::current_path(), fs::canonical(root_ / "first"));
  EXPECT_EQ(Title(), kDash + "first");
}

TEST_F(SdlHostTest, TheWindowsOwnKeysNeverReachTheProgram) {
  auto window = Window();
  ASSERT_TRUE(window);
  SDL_Window* sdl_window = SDL_GetWindowFromID(1);
  ASSERT_NE(sdl_window, nullptr);
  DrivenHost host(*window);
  std::size_t poll_of_keys = 0;
  host.steps.push_back({AtMenu, [&](Pc&) {
                          PushKey(SDLK_F11, SDL_SCANCODE_F11);
                          PushKey(SDLK_F12, SDL_SCANCODE_F12);
                          PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
                          PushKey(SDLK_F11, SDL_SCANCODE_F11);
                          poll_of_keys = host.keys_after_poll.size();
                        }});
  // F10 does reach it, as the control.
  std::size_t poll_of_f10 = 0;
  host.steps.push_back({[](const Pc&) { return true; },
                        [&](Pc&) {
                          PushKey(SDLK_F10, SDL_SCANCODE_F10);
                          poll_of_f10 = host.keys_after_poll.size();
                        }});
  host.steps.push_back({[](const Pc&) { return true; }, [](Pc&) { PushText("5"); }});
  EXPECT_EQ(Run(host), EndKind::Quit);
  ASSERT_GT(host.keys_after_poll.size(), poll_of_f10);
  EXPECT_EQ(host.keys_after_poll[poll_of_keys], 0);
  EXPECT_EQ(host.keys_after_poll[poll_of_f10], 1);
  // F11, Alt+Enter, F11: full screen on, off, on.
  EXPECT_NE(SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(SdlHostTest, CloseEndsAtOnceWithNothingUnsaved) {
  auto window = Window();
  ASSERT_TRUE(window);
  DrivenHost host(*window);
  host.steps.push_back({AtMenu, [](Pc&) { PushClose(); }});
  EXPECT_EQ(Run(host), std::nullopt);
  EXPECT_EQ(stopped_by, HostStop::Reason::WindowClosed);
}

// With no message box to ask in (this driver has none), changes are not
// thrown away: the window stays open and the program goes on.
TEST_F(SdlHostTest, CloseOverUnsavedChangesWithoutAQuestionKeepsThem) {
#ifdef _WIN32
  // Windows always has its own message box, whatever the video driver, so
  // there the question is asked; the window tests answer it.
  GTEST_SKIP() << "Windows always has a message box";
#endif
  auto window = Window();
  ASSERT_TRUE(window);
  DrivenHost host(*window);
  bool closed_while_unsaved = false;
  host.steps.push_back({AtMenu, [&](Pc& pc) {
                          pc.status.unsaved_changes = true;  // as an editing session marks it
                          PushClose();
                          closed_while_unsaved = true;
                        }});
  host.steps.push_back({[](const Pc&) { return true; },
                        [](Pc& pc) {
                          pc.status.unsaved_changes = false;
                          PushText("5");
                        }});
  // With no display SDL would still try zenity for the box, which then
  // fails as if answered: none is found here, as on a system without it.
#ifndef _WIN32
  const char* path = std::getenv("PATH");
  const std::string saved_path = path ? path : "";
  setenv("PATH", "/nonexistent", 1);
#endif
  testing::internal::CaptureStderr();
  auto end = Run(host);
  const std::string said = testing::internal::GetCapturedStderr();
#ifndef _WIN32
  setenv("PATH", saved_path.c_str(), 1);
#endif
  EXPECT_TRUE(closed_while_unsaved);
  EXPECT_EQ(end, EndKind::Quit);
  EXPECT_NE(said.find("unsaved changes"), std::string::npos) << said;
}

}  // namespace
}  // namespace qvs::test
