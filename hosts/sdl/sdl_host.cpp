#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <utility>

#include "hosts/common/plain_text.h"
#include "hosts/common/text_cursor.h"
#include "hosts/sdl/backup_question.h"
#include "hosts/sdl/close_request.h"
#include "hosts/sdl/failure_box.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/no_window_reason.h"
#include "hosts/sdl/screenshot.h"
#include "hosts/sdl/sdl_events.h"
#include "hosts/sdl/signal_wakeup.h"
#include "hosts/sdl/sleep_policy.h"
#include "hosts/sdl/video_driver.h"
#include "hosts/sdl/x11_wakeup_errors.h"
#include "os/desktop_locale.h"
#include "os/stop_signals.h"
#include "os/signal_hold.h"
#include "os/user_folders.h"

namespace qvs {

namespace {

// Defined only for the benchmark's baseline build (tools/bench): a host
// that never sleeps between polls, as a literal port of the loop would be.
#ifdef QVS_BENCH_BASELINE_NEVER_WAIT
constexpr bool kBaselineNeverWaits = true;
#else
constexpr bool kBaselineNeverWaits = false;
#endif
constexpr double kTicksPerSecond = 18.2;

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
    : options_(options), pacer_(refresh_hz), blink_(Clock::now()) {}

bool SdlHost::MakeWindow(std::string* error) {
  window_ = std::make_unique<SdlWindow>();
  const bool made = window_->Create(options_.fullscreen, options_.size);
  if (made) presenter_ = std::make_unique<SdlPresenter>(window_->Renderer());
  if (!made || !presenter_->MakeTextures()) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  window_->Show();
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
  rule_.ScreenLost();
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
          rule_.ScreenLost();
          return;
        default:
          return;
      }
    case SDL_RENDER_TARGETS_RESET:
      // The texture's pixels may be gone: send the whole picture again.
      presenter_->PixelsLost();
      rule_.ScreenLost();
      return;
    case SDL_RENDER_DEVICE_RESET:
      // The textures themselves are gone.
      if (!presenter_->MakeTextures()) stop_ = HostStop::Reason::WindowClosed;
      presenter_->PixelsLost();
      rule_.ScreenLost();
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
      if (auto command = WindowCommandFor(press)) {
        if (event.key.repeat) return;
        if (*command == WindowCommand::Screenshot) {
          TakeScreenshot(pc);
        } else {
          Obey(*command);
        }
        return;
      }
      if (auto key = rule_.Keystrokes().OnPress(press)) pc.keyboard.Push(*key);
      return;
    }
    case SDL_TEXTINPUT:
      for (Key key : rule_.Keystrokes().OnText(event.text.text)) pc.keyboard.Push(key);
      return;
    case SDL_MOUSEMOTION:
      rule_.Buttons().Move(window_->ScreenPointAt(event.motion.x, event.motion.y, ScaleNow()));
      rule_.ShowPointerWhereSeen(pc);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      PixelPoint p = window_->ScreenPointAt(event.button.x, event.button.y, ScaleNow());
      if (int bit = ButtonBit(event.button.button)) {
        rule_.Buttons().Add(bit, event.type == SDL_MOUSEBUTTONDOWN, p);
      } else {
        rule_.Buttons().Move(p);
      }
      rule_.ShowPointerWhereSeen(pc);
      return;
    }
    default:
      return;
  }
}

void SdlHost::DrainEvents(Pc& pc) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(pc, event);
  if (title_note_.Expire(Clock::now())) window_->ShowCurrentFolder();
  save_and_quit_.Follow(pc, Clock::now());
  Settle(pc);
}

void SdlHost::Settle(Pc& pc) {
  if (!stop_ && StopSignalReceived()) stop_ = HostStop::Reason::Signal;
  if (!close_.Asked() || stop_) return;
  auto stop = close_.Answer(pc.status.unsaved_changes, pc.status.save_key_works, window_->Window(),
                            [this, &pc] { KeepWindowAlive(pc); });
  if (stop && !stop_) stop_ = stop;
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
        rule_.ScreenLost();
      if (event.type == SDL_MOUSEMOTION) {
        rule_.Buttons().Move(window_->ScreenPointAt(event.motion.x, event.motion.y, ScaleNow()));
        rule_.ShowPointerWhereSeen(pc);
      }
      if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
    } while (SDL_PollEvent(&event));
  }
  PresentIfDue(pc);
}

std::optional<SdlHost::Clock::duration> SdlHost::UntilDue(const Pc& pc,
                                                          Clock::time_point now) const {
  Wait wait = Earliest(rule_.Buttons().UntilNextChange(now), speaker_.UntilTick(now));
  wait = Earliest(wait, title_note_.UntilGone(now));
  wait = Earliest(wait, save_and_quit_.UntilDue(now));
  if (FrameWanted(pc)) wait = Earliest(wait, pacer_.UntilDue(now));
  if (HardwareCursor(pc)) wait = Earliest(wait, blink_.UntilChange(now));
  return wait;
}

// With nothing due the host sleeps on the event queue until an event
// comes: input, the window system, or the one a stop signal posts.
void SdlHost::SleepUntilEvent(const Pc& pc, std::optional<Clock::duration> longest) {
  if (kBaselineNeverWaits) return;
  speaker_.Tick();
  if (StopSignalReceived()) return;
  SDL_WaitEventTimeout(nullptr, WaitMilliseconds(Earliest(longest, UntilDue(pc, Clock::now()))));
}

void SdlHost::ThrowIfStopping() const {
  if (stop_) throw HostStop{*stop_};
}

// The window blinks the text cursor itself: lit or not is part of the frame.
Seen SdlHost::Look(const Pc& pc) const {
  std::optional<TextCursor> cursor;
  if (blink_.On(Clock::now())) cursor = HardwareCursor(pc);
  return qvs::Look(pc, cursor);
}

bool SdlHost::FrameWanted(const Pc& pc) const { return rule_.FrameWanted(Look(pc)); }

void SdlHost::PresentIfDue(Pc& pc) {
  if (FrameWanted(pc) && pacer_.Due(Clock::now())) Present(pc);
}

void SdlHost::Present(Pc& pc) {
  presenter_->TakeScreen(pc);
  Seen shown = Look(pc);
  int out_w = 0, out_h = 0;
  window_->OutputSize(&out_w, &out_h);
  presenter_->Present(shown, out_w, out_h, ScaleNow(), rule_.OnScreen().has_value());
  rule_.Shown(shown);
  pacer_.Presented(Clock::now());
}

void SdlHost::Poll(Pc& pc) {
  speaker_.Tick();
  std::optional<Clock::duration> button_wait;
  if (rule_.MaySleep(pc, Look(pc), &button_wait)) {
    // Nothing new from the program: sleep until an event (at once if one
    // is queued) or until a held-back frame, button change, the cursor's
    // blink or the speaker's closing falls due.
    SleepUntilEvent(pc, std::nullopt);
  }
  DrainEvents(pc);
  ThrowIfStopping();
  if (editing_check_ && pc.status.editing) {
    const std::string warning = std::exchange(editing_check_, nullptr)();
    if (!warning.empty()) save_warning_.emplace(window_->Window(), kCannotSaveTitle, warning);
  }
  rule_.HandOver(pc);
  PresentIfDue(pc);
  rule_.Polled(Look(pc));
}

void SdlHost::Pause(Pc& pc, double seconds) {
  double length = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kLongestPause) : 0.0;
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(length));
  for (;;) {
    DrainEvents(pc);
    // A stop ends the pause early; the next poll ends the program.
    if (stop_) return;
    PresentIfDue(pc);
    auto now = Clock::now();
    if (now >= deadline) return;
    SleepUntilEvent(pc, deadline - now);
  }
}

bool SdlHost::AskSaveWithoutBackup(Pc& pc, const std::string& why) {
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
  if (!failure_box_ && !reason.empty()) failure_box_.emplace(window_->Window(), reason);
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
      if (dismissed || stop_ || close_.Asked()) return;
    }
    if (StopSignalReceived()) return;
    PresentIfDue(pc);
    // The box's answer posts no event: it is looked at every so often.
    SleepUntilEvent(pc, failure_box_ ? std::optional<Clock::duration>(std::chrono::milliseconds(50))
                                     : std::nullopt);
  }
}

void SdlHost::Tone(Pc&, int hz, double ticks) {
  if (!std::isfinite(ticks) || ticks <= 0) return;
  speaker_.Play(hz, ticks / kTicksPerSecond);
}

}  // namespace qvs
