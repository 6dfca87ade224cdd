#pragma once
// The real window: shows the emulated PC's screen, feeds it keys and the
// mouse, plays its tones and keeps its clock in real time. Between input
// polls it sleeps on the event queue instead of spinning, with no timeout
// when nothing is due. It also behaves as a desktop window: crisp at any
// size, full screen on Alt+Enter and F11, a folder dropped onto the main
// menu opened, and a question before closing over changes not yet saved.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "pc/pc.h"
#include "pc/text_cursor.h"
#include "hosts/common/interactive_host.h"
#include "hosts/sdl/audio.h"
#include "hosts/sdl/failure_box.h"
#include "hosts/sdl/save_and_quit.h"
#include "hosts/sdl/scaling.h"
#include "hosts/sdl/sdl_presenter.h"
#include "hosts/sdl/sdl_window.h"
#include "hosts/sdl/settings.h"
#include "hosts/sdl/signal_wakeup.h"
#include "hosts/sdl/title_note.h"
#include "hosts/sdl/window_close_request.h"
#include "hosts/sdl/window_keys.h"

namespace qvs {

struct WindowOptions {
  bool fullscreen = false;
  ScaleMode scale = ScaleMode::Whole;
  bool scale_asked_for = false;    // --scale, or F12 pressed: no automatic fill
  std::optional<WindowSize> size;  // the last size, else the one that fits best
};

class SdlHost : public InteractiveHost {
 public:
  // Nothing, with the reason in *error ("cannot open a window: ..."), when
  // there is no display or the window cannot be made. The title names the
  // current directory.
  static std::unique_ptr<SdlHost> Open(const WindowOptions& options, std::string* error);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Why the program fails, in a message box over the window at once,
  // while the program's own screen goes on (and waits for its key). One
  // box a run: a later reason while it is shown adds nothing.
  void ShowFailure(const std::string& reason);
  bool FailureShown() const { return failure_box_.has_value(); }

  // Once the editor has read its galaxy: `look` says what would keep a
  // save from being written ("" when nothing), told at once in a box
  // titled kCannotSaveTitle while the editing goes on.
  void WhenEditingStarts(std::function<std::string()> look) { editing_check_ = std::move(look); }
  static constexpr const char* kCannotSaveTitle = "QVSEDIT cannot save here";

  // At a save, when SAVE7.BAK cannot be made (`why`): whether to save
  // without it, asked in a box while the window stays drawn behind it.
  // False where no box can ask.
  bool AskSaveWithoutBackup(Pc& pc, const std::string& why);

  // After the program has ended: keeps its last screen in the window
  // until a key, a click, a close request or a stop signal; with a
  // `failure`, that reason in a message box over it (the one shown
  // already, if any), which ends the hold too once closed.
  void HoldFinalScreen(Pc& pc, const std::string& failure = {});

  // What the settings keep of the window: F12's choice, and the size
  // while it is not full screen.
  ScaleMode Scale() const { return options_.scale; }
  std::optional<WindowSize> WindowedSize() const;

 private:
  SdlHost(int refresh_hz, const WindowOptions& options);
  bool MakeWindow(std::string* error);

  void TakeEvents(Pc& pc) override;
  // After a batch of events: a stop signal, then a close asked for.
  void Settle(Pc& pc) override;
  // Sleeps on the event queue: until an event, `longest` or the
  // speaker's closing; leaves the events in the queue.
  void SleepUntilEvent(Pc& pc, Wait longest) override;
  void Show(Pc& pc, const Seen& shown, const std::optional<Seen>& before) override;
  void Sound(int hz, double seconds) override { speaker_.Play(hz, seconds); }

  void Handle(Pc& pc, const SDL_Event& event);
  // While the close question is open: the window stays drawn behind it.
  void KeepWindowAlive(Pc& pc);
  void Obey(WindowCommand command);
  void TakeScreenshot(const Pc& pc);
  // The mode the picture is drawn in now (a large output may fill by itself).
  ScaleMode ScaleNow() const;
  void OpenDropped(const Pc& pc, const char* path);
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlPresenter> presenter_;
  WindowOptions options_;
  WindowCloseRequest close_;

  Speaker speaker_;
  std::unique_ptr<SignalWakeup> signal_wakeup_;
  std::optional<FailureBox> failure_box_;
  TitleNote title_note_;
  SaveAndQuit save_and_quit_;
  std::function<std::string()> editing_check_;
  std::optional<WarningBox> save_warning_;
};

}  // namespace qvs
