#pragma once
// The real window: shows the emulated PC's screen, feeds it keys and the
// mouse, plays its tones and keeps its clock in real time. Between input
// polls it sleeps on the event queue instead of spinning, with no timeout
// when nothing is due. It also behaves as a desktop window: crisp at any
// size, full screen on Alt+Enter and F11, a folder dropped onto the main
// menu opened, and a question before closing over changes not yet saved.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hosts/sdl/audio.h"
#include "hosts/sdl/button_queue.h"
#include "hosts/sdl/frame.h"
#include "hosts/sdl/frame_pacer.h"
#include "hosts/sdl/fullscreen.h"
#include "hosts/sdl/key_map.h"
#include "hosts/sdl/row_blend.h"
#include "hosts/sdl/scaling.h"
#include "hosts/sdl/settings.h"
#include "hosts/sdl/stop_signals.h"
#include "hosts/sdl/unread_input.h"
#include "hosts/sdl/window_keys.h"
#include "pc/pc.h"
#include "pc/text_cursor.h"

namespace qvs {

struct WindowOptions {
  bool fullscreen = false;
  ScaleMode scale = ScaleMode::Whole;
  bool scale_asked_for = false;  // --scale, or F12 pressed: no automatic fill
  std::optional<WindowSize> size;  // the last size, else the one that fits best
};

class SdlHost : public Host {
 public:
  // Nothing, with the reason in *error ("cannot open a window: ..."), when
  // there is no display or the window cannot be made. The title names the
  // current directory.
  static std::unique_ptr<SdlHost> Open(const WindowOptions& options, std::string* error);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // After the program has ended: keeps its last screen in the window
  // until a key, a click, a close request or a stop signal; with a
  // `failure`, that reason in a message box over it, which ends the hold
  // too once closed.
  void HoldFinalScreen(Pc& pc, const std::string& failure = {});

  // What the settings keep of the window: F12's choice, and the size
  // while it is not full screen.
  ScaleMode Scale() const { return options_.scale; }
  std::optional<WindowSize> WindowedSize() const;

  void Poll(Pc& pc) override;
  void Pause(Pc& pc, double seconds) override;
  void Tone(Pc& pc, int hz, double ticks) override;

 private:
  using Clock = FramePacer::Clock;

  // What the program could see change between two polls.
  struct Seen {
    std::uint64_t screen_version = 0;
    bool pointer_shown = false;
    int pointer_x = -1, pointer_y = -1;
    int keys_waiting = 0;
    std::optional<TextCursor> cursor;  // the text cursor while it is lit
    bool operator==(const Seen&) const = default;
  };

  SdlHost(int refresh_hz, const WindowOptions& options);
  bool MakeWindow(std::string* error);
  void FitFramedWindow();
  bool MakeTextures();
  void ShowCurrentFolder();

  void WakeOnStopSignals();

  void DrainEvents(Pc& pc);
  void Handle(Pc& pc, const SDL_Event& event);
  // After a batch of events: a stop signal, then a close asked for.
  void Settle(Pc& pc);
  // True when the user chose to discard the changes.
  bool AskBeforeClosing(Pc& pc);
  void Obey(WindowCommand command);
  void TakeScreenshot(const Pc& pc);
  void OpenDropped(const Pc& pc, const char* path);
  void OutputSize(int* w, int* h) const;
  ScaleMode ScaleNow(int out_w, int out_h) const;
  PixelPoint ScreenPointAt(int window_x, int window_y) const;
  // The pointer goes where the program is to see it: a move at once, a
  // click's place until the click has been seen.
  void ShowPointerWhereSeen(Pc& pc) const;
  // How long until something falls due that no event announces (a held
  // frame, a held-back button change, the speaker's closing, the text
  // cursor's blink); nothing when nothing is due.
  std::optional<Clock::duration> UntilDue(const Pc& pc, Clock::time_point now) const;
  // Sleeps until an event is queued, or `longest` or UntilDue has passed;
  // leaves the events in the queue.
  void SleepUntilEvent(const Pc& pc, std::optional<Clock::duration> longest);
  void ThrowIfStopping() const;

  Seen Look(const Pc& pc) const;
  bool FrameWanted(const Pc& pc) const;
  void PresentIfDue(Pc& pc);
  void Present(Pc& pc);
  // The frame rows that changed; nothing when all may have.
  std::optional<RowSpan> UpdateTexture(const Seen& shown);
  // The text screen at a whole scale: its rows blended here, `changed`
  // rows only when the rest is already blended.
  // `part`: only those blocks go to the window (the rest is there already).
  void DrawBlendedRows(const PicturePlan& plan, std::optional<RowSpan> changed,
                       const std::optional<BlockCopy>& part);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::optional<Fullscreen> fullscreen_;
  SDL_Texture* texture_ = nullptr;    // the screen, at its own size
  SDL_Texture* prescaled_ = nullptr;  // enlarged by whole factors for sharp scaling
  int prescaled_w_ = 0, prescaled_h_ = 0;
  SDL_Texture* blended_texture_ = nullptr;  // the text screen's rows, blended
  Frame blended_;
  std::vector<RowTap> row_taps_;
  int blended_from_rows_ = 0;
  bool blended_current_ = false;  // blended_ holds frame_ as last presented
  int max_texture_ = 0;  // the renderer's largest texture side; 0 for no limit, -1 no targets
  // The software renderer draws into the window's surface: a frame that
  // changes a few cells sends only those to the window.
  bool software_renderer_ = false;
  std::optional<PixelRect> changed_area_;  // of frame_, by the last UpdateTexture; nothing: all
  std::optional<PixelRect> last_target_;   // where the last whole frame was drawn
  WindowOptions options_;
  bool close_asked_ = false;
  bool told_no_question_ = false;

  FramePacer pacer_;
  CursorBlink blink_;
  Speaker speaker_;
  KeystrokeMerger keystrokes_;
  ButtonQueue buttons_;
  std::optional<HostStop::Reason> stop_;
  std::unique_ptr<StopSignalWatcher> signal_watcher_;

  Frame screen_;  // the screen alone, remade only when its version moves
  std::optional<std::uint64_t> screen_made_from_;
  Frame frame_;   // screen, text cursor and pointer, as last sent to the window
  std::optional<Seen> on_screen_;  // nothing until the first frame, or after a resize
  std::optional<Seen> in_texture_;  // what frame_ and the texture hold
  Seen at_last_poll_;
  UnreadInput unread_input_;
};

}  // namespace qvs
