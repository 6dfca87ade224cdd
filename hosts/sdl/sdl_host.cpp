#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "hosts/common/screen_image.h"
#include "hosts/sdl/no_window_reason.h"
#include "hosts/sdl/stop_signals.h"
#include "hosts/sdl/text_cursor.h"
#include "hosts/sdl/window_geometry.h"
#include "hosts/sdl/x11_wakeup_errors.h"
#include "savegame/signal_hold.h"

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
// A pause longer than a day is no pause the program makes; the cap keeps
// the deadline arithmetic in range.
constexpr double kLongestPause = 86400.0;

using Wait = std::optional<FramePacer::Clock::duration>;  // nothing: until an event

Wait Earliest(Wait a, Wait b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// For SDL_WaitEventTimeout: -1 waits for an event however long it takes.
int WaitMilliseconds(Wait wait) {
  if (!wait) return -1;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
  return static_cast<int>(std::clamp<long long>(ms, 1, static_cast<long long>(kLongestPause) * 1000));
}

KeyPress PressOf(const SDL_Keysym& keysym) {
  KeyPress press;
  press.ctrl = (keysym.mod & KMOD_CTRL) != 0;
  press.alt = (keysym.mod & (KMOD_ALT | KMOD_MODE)) != 0;
  press.num_lock = (keysym.mod & KMOD_NUM) != 0;
  // The keypad by its place on the keyboard, whatever Num Lock makes of it.
  switch (keysym.scancode) {
    case SDL_SCANCODE_KP_0: press.key = HostKey::KeypadDigit; press.index = 0; return press;
    case SDL_SCANCODE_KP_1: case SDL_SCANCODE_KP_2: case SDL_SCANCODE_KP_3:
    case SDL_SCANCODE_KP_4: case SDL_SCANCODE_KP_5: case SDL_SCANCODE_KP_6:
    case SDL_SCANCODE_KP_7: case SDL_SCANCODE_KP_8: case SDL_SCANCODE_KP_9:
      press.key = HostKey::KeypadDigit;
      press.index = 1 + (keysym.scancode - SDL_SCANCODE_KP_1);
      return press;
    case SDL_SCANCODE_KP_PERIOD: press.key = HostKey::KeypadPeriod; return press;
    case SDL_SCANCODE_KP_ENTER: press.key = HostKey::KeypadEnter; return press;
    default: break;
  }
  SDL_Keycode sym = keysym.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    press.key = HostKey::Letter;
    press.index = static_cast<int>(sym - SDLK_a);
    return press;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    press.key = static_cast<HostKey>(static_cast<int>(HostKey::F1) + (sym - SDLK_F1));
    return press;
  }
  switch (sym) {
    case SDLK_RETURN: press.key = HostKey::Enter; break;
    case SDLK_KP_ENTER: press.key = HostKey::KeypadEnter; break;
    case SDLK_BACKSPACE: press.key = HostKey::Backspace; break;
    case SDLK_ESCAPE: press.key = HostKey::Escape; break;
    case SDLK_TAB: press.key = HostKey::Tab; break;
    case SDLK_HOME: press.key = HostKey::Home; break;
    case SDLK_UP: press.key = HostKey::Up; break;
    case SDLK_PAGEUP: press.key = HostKey::PageUp; break;
    case SDLK_LEFT: press.key = HostKey::Left; break;
    case SDLK_RIGHT: press.key = HostKey::Right; break;
    case SDLK_END: press.key = HostKey::End; break;
    case SDLK_DOWN: press.key = HostKey::Down; break;
    case SDLK_PAGEDOWN: press.key = HostKey::PageDown; break;
    case SDLK_INSERT: press.key = HostKey::Insert; break;
    case SDLK_DELETE: press.key = HostKey::Delete; break;
    default: press.key = HostKey::Other; break;
  }
  return press;
}

int ButtonBit(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return button::Left;
    case SDL_BUTTON_RIGHT: return button::Right;
    case SDL_BUTTON_MIDDLE: return button::Middle;
    default: return 0;
  }
}

int DisplayRefreshHz() {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// SDL falls back to drivers that draw nowhere when no display is reachable;
// a window there would be a program nobody can see or stop. They stay
// usable when asked for by name.
bool ShowsOnADisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && name == asked;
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

std::unique_ptr<SdlHost> SdlHost::Open(std::string* error) {
  // Our own handlers turn Ctrl+C and SIGTERM into a stop at the next poll.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Else SDL backs the software window with an OpenGL texture anyway.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Without a Wayland session, probing for one only prints libwayland's
  // complaints; SDL_VIDEODRIVER in the environment still overrides this.
#ifdef __linux__
  if (!SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
#endif
  IgnoreStaleWakeupErrors();
  // Threads inherit the signal mask they are started with: SDL's take no
  // signals at all, so that while a save holds them in this thread none can
  // reach the process through another.
  std::optional<SignalHold> no_signals_for_sdl_threads(std::in_place);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (error) *error = NoWindowReason(DisplayEnvironmentNow(), SDL_GetError());
    return nullptr;
  }
  if (!ShowsOnADisplay()) {
    if (error)
      *error = NoWindowReason(DisplayEnvironmentNow(), std::string("SDL found only its invisible '") +
                                                           SDL_GetCurrentVideoDriver() + "' video driver");
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlHost> host(new SdlHost(DisplayRefreshHz()));
  if (!host->MakeWindow(error)) return nullptr;
  // The watcher thread, too, starts with every stop signal held.
  host->WakeOnStopSignals();
  no_signals_for_sdl_threads.reset();
  return host;
}

SdlHost::SdlHost(int refresh_hz) : pacer_(refresh_hz), blink_(Clock::now()) {}

bool SdlHost::MakeWindow(std::string* error) {
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kScreenWidth, kScreenHeight};
  int scale = ChooseScale(usable.w, usable.h);
  window_width_ = kScreenWidth * scale;
  window_height_ = kScreenHeight * scale;
  window_ = SDL_CreateWindow("QVSEDIT", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             window_width_, window_height_, SDL_WINDOW_RESIZABLE);
  if (window_) {
    // The picture is small and changes rarely: software rendering shows
    // it in a fraction of the time an OpenGL context takes to start.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
  }
  if (!texture_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_GetWindowSize(window_, &window_width_, &window_height_);
  SDL_ShowCursor(SDL_DISABLE);  // the pointer is ours, drawn into the picture
  SDL_StartTextInput();
  // Black until the program shows something, so the window never shows
  // whatever was behind it.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

void SdlHost::WakeOnStopSignals() {
  Uint32 type = SDL_RegisterEvents(1);
  if (type == static_cast<Uint32>(-1)) type = SDL_USEREVENT;
  // The event carries nothing: waking the wait is all it is for, and the
  // flag it follows is read after every wait.
  signal_watcher_ = std::make_unique<StopSignalWatcher>([type] {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
  });
}

SdlHost::~SdlHost() {
  signal_watcher_.reset();  // its thread posts events: gone before SDL is
  speaker_.Close();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlHost::Handle(Pc& pc, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      stop_ = HostStop::Reason::WindowClosed;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          stop_ = HostStop::Reason::WindowClosed;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          window_width_ = event.window.data1;
          window_height_ = event.window.data2;
          on_screen_.reset();
          return;
        case SDL_WINDOWEVENT_EXPOSED:
          on_screen_.reset();
          return;
        default:
          return;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's pixels may be gone: send the whole picture again.
      in_texture_.reset();
      on_screen_.reset();
      return;
    case SDL_KEYDOWN:
      if (auto key = keystrokes_.OnPress(PressOf(event.key.keysym))) {
        pc.keyboard.Push(*key);
      }
      return;
    case SDL_TEXTINPUT:
      for (Key key : keystrokes_.OnText(event.text.text)) pc.keyboard.Push(key);
      return;
    case SDL_MOUSEMOTION:
      buttons_.Move(WindowToScreen(event.motion.x, event.motion.y,
                                   Letterbox(window_width_, window_height_)));
      ShowPointerWhereSeen(pc);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      PixelPoint p = WindowToScreen(event.button.x, event.button.y,
                                     Letterbox(window_width_, window_height_));
      if (int bit = ButtonBit(event.button.button)) {
        buttons_.Add(bit, event.type == SDL_MOUSEBUTTONDOWN, p);
      } else {
        buttons_.Move(p);
      }
      ShowPointerWhereSeen(pc);
      return;
    }
    default:
      return;
  }
}

void SdlHost::ShowPointerWhereSeen(Pc& pc) const {
  if (auto at = buttons_.Position()) pc.mouse.SetPosition(at->x, at->y);
}

void SdlHost::DrainEvents(Pc& pc) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(pc, event);
  if (!stop_ && StopSignalReceived()) stop_ = HostStop::Reason::Signal;
}

std::optional<SdlHost::Clock::duration> SdlHost::UntilDue(const Pc& pc,
                                                         Clock::time_point now) const {
  Wait wait = Earliest(buttons_.UntilNextChange(now), speaker_.UntilTick(now));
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

SdlHost::Seen SdlHost::Look(const Pc& pc) const {
  std::optional<TextCursor> cursor;
  if (blink_.On(Clock::now())) cursor = HardwareCursor(pc);
  return Seen{pc.ScreenVersion(), pc.mouse.PointerShown(), pc.mouse.X(), pc.mouse.Y(),
              pc.keyboard.Count(), cursor};
}

SdlHost::Input SdlHost::InputOf(const Pc& pc) {
  return Input{pc.keyboard.Count(), pc.mouse.Buttons(), pc.mouse.X(), pc.mouse.Y()};
}

bool SdlHost::FrameWanted(const Pc& pc) const {
  if (!on_screen_) return true;
  Seen now = Look(pc);
  if (now.screen_version != on_screen_->screen_version) return true;
  if (now.pointer_shown != on_screen_->pointer_shown) return true;
  if (now.cursor != on_screen_->cursor) return true;
  return now.pointer_shown &&
         (now.pointer_x != on_screen_->pointer_x || now.pointer_y != on_screen_->pointer_y);
}

void SdlHost::PresentIfDue(Pc& pc) {
  if (FrameWanted(pc) && pacer_.Due(Clock::now())) Present(pc);
}

void SdlHost::UpdateTexture(const Seen& shown) {
  constexpr int kPitch = kScreenWidth * static_cast<int>(sizeof(std::uint32_t));
  // A blink alone, the pointer hidden: only the cursor's cells change, and
  // a blinking text screen costs next to nothing.
  if (in_texture_ && in_texture_->screen_version == shown.screen_version &&
      !in_texture_->pointer_shown && !shown.pointer_shown) {
    const std::optional<TextCursor> cells[] = {in_texture_->cursor, shown.cursor};
    for (const auto& cell : cells)
      if (cell) CopyArea(screen_, frame_, TextCursorRect(*cell));
    if (shown.cursor) DrawTextCursor(frame_, *shown.cursor);
    for (const auto& cell : cells) {
      PixelRect area = cell ? TextCursorRect(*cell) : PixelRect{};
      if (area.w == 0) continue;
      SDL_Rect rect{area.x, area.y, area.w, area.h};
      SDL_UpdateTexture(texture_, &rect, frame_.pixels.data() + area.y * kScreenWidth + area.x,
                        kPitch);
    }
    in_texture_ = shown;
    return;
  }
  frame_.pixels = screen_.pixels;
  if (shown.cursor) DrawTextCursor(frame_, *shown.cursor);
  if (shown.pointer_shown) DrawPointerArrow(frame_, shown.pointer_x, shown.pointer_y);
  SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), kPitch);
  in_texture_ = shown;
}

void SdlHost::Present(Pc& pc) {
  if (screen_made_from_ != pc.ScreenVersion()) {
    PlaceScreen(RenderScreen(pc), screen_);
    screen_made_from_ = pc.ScreenVersion();
  }
  Seen shown = Look(pc);
  UpdateTexture(shown);
  int out_w = 0, out_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) {
    out_w = window_width_;
    out_h = window_height_;
  }
  PixelRect box = Letterbox(out_w, out_h);
  SDL_Rect target{box.x, box.y, box.w, box.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  on_screen_ = shown;
  pacer_.Presented(Clock::now());
}

void SdlHost::Poll(Pc& pc) {
  speaker_.Tick();
  Seen now = Look(pc);
  // Keys the program took since its last poll count as a change: more may
  // be waiting, and it should get them without a sleep in between.
  bool program_moved = now.screen_version != at_last_poll_.screen_version ||
                       now.pointer_shown != at_last_poll_.pointer_shown ||
                       now.keys_waiting < at_last_poll_.keys_waiting;
  Input input = InputOf(pc);
  polls_since_input_ = input == input_at_poll_ ? polls_since_input_ + 1 : 0;
  input_at_poll_ = input;
  bool input_unread = polls_since_input_ < kPollsAwakeAfterInput;
  auto button_wait = buttons_.UntilNextChange(Clock::now());
  if (!program_moved && !input_unread && button_wait != Clock::duration::zero()) {
    // Nothing new from the program: sleep until an event (at once if one
    // is queued) or until a held-back frame, button change, the cursor's
    // blink or the speaker's closing falls due.
    SleepUntilEvent(pc, std::nullopt);
  }
  DrainEvents(pc);
  ThrowIfStopping();
  pc.mouse.SetButtons(buttons_.AtPoll(Clock::now()));
  ShowPointerWhereSeen(pc);
  PresentIfDue(pc);
  at_last_poll_ = Look(pc);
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

void SdlHost::HoldFinalScreen(Pc& pc) {
  // Only what happens from now on dismisses the screen.
  pc.keyboard.Clear();
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      bool dismissed = (event.type == SDL_KEYDOWN && !event.key.repeat) ||
                       event.type == SDL_MOUSEBUTTONDOWN;
      Handle(pc, event);
      if (dismissed || stop_) return;
    }
    if (StopSignalReceived()) return;
    PresentIfDue(pc);
    SleepUntilEvent(pc, std::nullopt);
  }
}

void SdlHost::Tone(Pc&, int hz, double ticks) {
  if (!std::isfinite(ticks) || ticks <= 0) return;
  speaker_.Play(hz, ticks / kTicksPerSecond);
}

}  // namespace qvs
