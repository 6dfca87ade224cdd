#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <utility>

#include "hosts/common/plain_text.h"
#include "hosts/common/text_cursor_drawing.h"
#include "hosts/sdl/backup_question.h"
#include "hosts/sdl/failure_box.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/no_window_reason.h"
#include "hosts/sdl/screenshot.h"
#include "hosts/sdl/sdl_events.h"
#include "hosts/sdl/signal_wakeup.h"
#include "hosts/sdl/sleep_policy.h"
#include "hosts/sdl/video_driver.h"
#include "hosts/sdl/window_close_request.h"
#include "hosts/sdl/x11_wakeup_errors.h"
#include "os/desktop_locale.h"
#include "os/signal_hold.h"
#include "os/stop_signals.h"
#include "os/user_folders.h"

namespace qvs {

namespace {

// Frames at polls, paced to the display; the window blinks the cursor.
InteractiveHost::Style WindowStyle(int refresh_hz) {
  InteractiveHost::Style style;
  style.refresh_hz = refresh_hz;
  return style;
}

int DisplayRefreshHz() {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return 0;
  return mode.refresh_rate;
}

std::optional<std::string> Variable(const char* name) {
  const char* value = SDL_getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

DisplayEnvironment DisplayEnvironmentNow() {
  return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("SDL_VIDEODRIVER")};
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Open(const WindowOptions& options, std::string* error) {
  // Our own handlers turn Ctrl+C and SIGTERM into a stop at the next poll.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A close request is ours to answer (it may be refused), not a quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Else SDL backs the software window with an OpenGL texture anyway.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SkipWaylandWithoutASession();
  IgnoreStaleWakeupErrors();
  UseUtf8CharacterSet();
  // Threads inherit the signal mask they are started with: SDL's take no
  // signals at all, so that while a save holds them in this thread none can
  // reach the process through another.
  std::optional<SignalHold> no_signals_for_sdl_threads(std::in_place);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (error) *error = NoWindowReason(DisplayEnvironmentNow(), SDL_GetError());
    return nullptr;
  }
  if (!VideoDriverShows()) {
    if (error)
      *error = NoWindowReason(DisplayEnvironmentNow(),
                              std::string("SDL found only its invisible '") +
                                  SDL_GetCurrentVideoDriver() + "' video driver");
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlHost> host(new SdlHost(DisplayRefreshHz(), options));
  if (!host->MakeWindow(error)) return nullptr;
  // The watcher thread, too, starts with every stop signal held.
  host->signal_wakeup_ = std::make_unique<SignalWakeup>();
  no_signals_for_sdl_threads.reset();
  return host;
}

SdlHost::SdlHost(int refresh_hz, const WindowOptions& options)
    : InteractiveHost(WindowStyle(refresh_hz)), options_(options) {}

bool SdlHost::MakeWindow(std::string* error) {
  window_ = std::make_unique<SdlWindow>();
  const bool made = window_->Create(options_.fullscreen, options_.size);
  if (made) presenter_ = std::make_unique<SdlPresenter>(window_->Renderer());
  if (!made || !presenter_->MakeTextures()) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  return true;
}

SdlHost::~SdlHost() {
  signal_wakeup_.reset();  // its thread posts events: gone before SDL is
  failure_box_.reset();    // its box is over the window
  save_warning_.reset();
  speaker_.Close();
  presenter_.reset();  // its textures go before their renderer
  window_.reset();
  SDL_Quit();
}

ScaleMode SdlHost::ScaleNow() const {
  int out_w = 0, out_h = 0;
  window_->OutputSize(&out_w, &out_h);
  return ScaleModeFor(options_.scale, options_.scale_asked_for, out_w, out_h);
}

std::optional<WindowSize> SdlHost::WindowedSize() const { return window_->WindowedSize(); }

void SdlHost::TakeScreenshot(const Pc& pc) {
  std::string why = "the system names no pictures folder";
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  std::optional<std::filesystem::path> written;
  if (auto folder = PicturesFolder(); folder && local)
    written = SaveScreenshot(pc, *folder, *local, &why);
  std::error_code ec;
  std::string title = WindowTitleFor(std::filesystem::current_path(ec));
  // Said where it went in the title (the window's one line of its own)
  // and on standard error; the program's screen is left alone.
  if (written) {
    const std::string shown = EscapeControlBytes(Utf8Path(*written));
    std::cerr << "qvsedit: screenshot saved as " << shown << "\n" << std::flush;
    title += " \xE2\x80\x93 screenshot saved as " + ValidUtf8(shown);
  } else {
    std::cerr << "qvsedit: no screenshot: " << why << "\n" << std::flush;
    title += " \xE2\x80\x93 no screenshot: " + ValidUtf8(why);
  }
  SDL_SetWindowTitle(window_->Window(), title.c_str());
  title_note_.Shown(Clock::now());
}

void SdlHost::Obey(WindowCommand command) {
  switch (command) {
    case WindowCommand::ToggleFullscreen:
      window_->ToggleFullscreen();
      break;
    case WindowCommand::ToggleScale:
      // From what shows, which a full screen may have made Fill by itself.
      options_.scale = ScaleNow() == ScaleMode::Whole ? ScaleMode::Fill : ScaleMode::Whole;
      options_.scale_asked_for = true;
      break;
    case WindowCommand::Screenshot:
      return;  // taken where the screen is at hand
  }
  ScreenLost();
}

// A folder, or a SAVE7.GAM, dropped while the main menu waits becomes the
// game folder. The menu holds nothing from the old one: no file is open,
// and the program opens "SAVE7.GAM" of its current directory each time.
void SdlHost::OpenDropped(const Pc& pc, const char* path) {
  if (!path || !pc.status.menu_waiting) return;
  const std::u8string utf8(reinterpret_cast<const char8_t*>(path));
  auto folder = GameFolderFor(std::filesystem::path(utf8), nullptr);
  if (!folder || !EnterGameFolder(*folder, nullptr)) return;
  window_->ShowCurrentFolder();
}

void SdlHost::Handle(Pc& pc, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      close_.Ask();
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          close_.Ask();
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
          ScreenLost();
          return;
        default:
          return;
      }
    case SDL_RENDER_TARGETS_RESET:
      // The texture's pixels may be gone: send the whole picture again.
      presenter_->PixelsLost();
      ScreenLost();
      return;
    case SDL_RENDER_DEVICE_RESET:
      // The textures themselves are gone.
      if (!presenter_->MakeTextures()) Stop(HostStop::Reason::WindowClosed);
      presenter_->PixelsLost();
      ScreenLost();
      return;
    case SDL_DROPFILE:
      OpenDropped(pc, event.drop.file);
      SDL_free(event.drop.file);
      return;
    case SDL_DROPTEXT:
      SDL_free(event.drop.file);
      return;
    case SDL_KEYDOWN: {
      KeyPress press = PressOf(event.key.keysym);
      press.repeat = event.key.repeat != 0;
      if (auto command = WindowCommandFor(press)) {
        if (event.key.repeat) return;
        if (*command == WindowCommand::Screenshot) {
          TakeScreenshot(pc);
        } else {
          Obey(*command);
        }
        return;
      }
      KeyPressed(pc, press);
      return;
    }
    case SDL_TEXTINPUT:
      TextTyped(pc, event.text.text);
      return;
    case SDL_MOUSEMOTION:
      PointerMoved(pc, window_->ScreenPointAt(event.motion.x, event.motion.y, ScaleNow()));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL counts its buttons from 1.
      ButtonChanged(pc, ButtonBitInOrder(event.button.button - 1),
                    event.type == SDL_MOUSEBUTTONDOWN,
                    window_->ScreenPointAt(event.button.x, event.button.y, ScaleNow()));
      return;
    default:
      return;
  }
}

void SdlHost::TakeEvents(Pc& pc) {
  speaker_.Tick();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(pc, event);
  if (title_note_.Expire(Clock::now())) window_->ShowCurrentFolder();
  save_and_quit_.Follow(pc, Clock::now());
}

void SdlHost::Settle(Pc& pc) {
  if (StopSignalReceived()) Stop(HostStop::Reason::Signal);
  // Once the galaxy is read: whether a save can be written here, told now
  // rather than at S.
  if (!Stopping() && editing_check_ && pc.status.editing) {
    const std::string warning = std::exchange(editing_check_, nullptr)();
    if (!warning.empty()) save_warning_.emplace(window_->Window(), kCannotSaveTitle, warning);
  }
  if (!close_.Asked() || Stopping()) return;
  auto stop = close_.Answer(pc.status.unsaved_changes, pc.status.save_key_works, window_->Window(),
                            [this, &pc] { KeepWindowAlive(pc); });
  if (stop) Stop(*stop);
  if (close_.TakeSaveAsked()) save_and_quit_.Begin(pc);
}

void SdlHost::KeepWindowAlive(Pc& pc) {
  // The window stays drawn behind the box, and takes no keys or clicks
  // meanwhile; the pointer still follows the mouse.
  SDL_Event event;
  // A stop signal's posted event ends the wait at once; the timeout only
  // bounds how late the answer is seen.
  if (SDL_WaitEventTimeout(&event, 50)) {
    do {
      if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        ScreenLost();
      if (event.type == SDL_MOUSEMOTION)
        PointerMoved(pc, window_->ScreenPointAt(event.motion.x, event.motion.y, ScaleNow()));
      if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
    } while (SDL_PollEvent(&event));
  }
  PresentIfDue(pc);
}

// With nothing due the host sleeps on the event queue until an event
// comes: input, the window system, or the one a stop signal posts.
void SdlHost::SleepUntilEvent(Pc&, Wait longest) {
  if (!kWindowSleepsBetweenPolls) return;
  speaker_.Tick();
  if (StopSignalReceived()) return;
  const auto now = Clock::now();
  Wait wait = Earliest(longest, speaker_.UntilTick(now));
  wait = Earliest(wait, title_note_.UntilGone(now));
  wait = Earliest(wait, save_and_quit_.UntilDue(now));
  SDL_WaitEventTimeout(nullptr, WaitMilliseconds(wait));
}

void SdlHost::Show(Pc& pc, const Seen& shown, const std::optional<Seen>& before) {
  // The window shows first with the program's first picture: never empty,
  // and with no frame of black to send before it.
  const bool first = !window_->Shown();
  window_->Show();
  presenter_->TakeScreen(pc);
  int out_w = 0, out_h = 0;
  window_->OutputSize(&out_w, &out_h);
  presenter_->Present(shown, out_w, out_h, ScaleNow(), before.has_value() && !first);
  if (first) window_->HideSystemPointer();
}

bool SdlHost::AskSaveWithoutBackup(Pc& pc, const std::string& why) {
  window_->Show();  // a box over the window needs it there
  BackupQuestion question(window_->Window(), why);
  for (;;) {
    switch (question.Current()) {
      case BackupQuestion::Answer::Pending:
        KeepWindowAlive(pc);
        break;
      case BackupQuestion::Answer::SaveWithoutBackup:
        return true;
      default:
        return false;
    }
  }
}

void SdlHost::ShowFailure(const std::string& reason) {
  if (failure_box_ || reason.empty()) return;
  window_->Show();  // a failure before the first picture: the box over it
  failure_box_.emplace(window_->Window(), reason);
}

void SdlHost::HoldFinalScreen(Pc& pc, const std::string& failure) {
  // Only what happens from now on dismisses the screen.
  pc.keyboard.Clear();
  ShowFailure(failure);
  for (;;) {
    if (failure_box_ && failure_box_->Closed()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // The window's own keys work the window, and leave the screen.
      bool dismissed = (event.type == SDL_KEYDOWN && !event.key.repeat &&
                        !WindowCommandFor(PressOf(event.key.keysym))) ||
                       event.type == SDL_MOUSEBUTTONDOWN;
      Handle(pc, event);
      if (dismissed || Stopping() || close_.Asked()) return;
    }
    if (StopSignalReceived()) return;
    PresentIfDue(pc);
    // The box's answer posts no event: it is looked at every so often.
    Rest(pc, failure_box_ ? Wait(std::chrono::milliseconds(50)) : std::nullopt);
  }
}

}  // namespace qvs
