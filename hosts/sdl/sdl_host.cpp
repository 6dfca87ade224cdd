#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "hosts/common/screen_image.h"
#include "hosts/sdl/close_question.h"
#include "hosts/sdl/desktop_locale.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/no_window_reason.h"
#include "hosts/sdl/stop_signals.h"
#include "hosts/sdl/text_cursor.h"
#include "hosts/sdl/window_geometry.h"
#include "hosts/sdl/window_icon.h"
#include "hosts/sdl/x11_wakeup_errors.h"
#include "os/signal_hold.h"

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

std::unique_ptr<SdlHost> SdlHost::Open(const WindowOptions& options, std::string* error) {
  // Our own handlers turn Ctrl+C and SIGTERM into a stop at the next poll.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A close request is ours to answer (it may be refused), not a quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Else SDL backs the software window with an OpenGL texture anyway.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Without a Wayland session, probing for one only prints libwayland's
  // complaints; SDL_VIDEODRIVER in the environment still overrides this.
#ifdef __linux__
  if (!SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
#endif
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
  if (!ShowsOnADisplay()) {
    if (error)
      *error = NoWindowReason(DisplayEnvironmentNow(), std::string("SDL found only its invisible '") +
                                                           SDL_GetCurrentVideoDriver() + "' video driver");
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlHost> host(new SdlHost(DisplayRefreshHz(), options));
  if (!host->MakeWindow(error)) return nullptr;
  // The watcher thread, too, starts with every stop signal held.
  host->WakeOnStopSignals();
  no_signals_for_sdl_threads.reset();
  return host;
}

SdlHost::SdlHost(int refresh_hz, const WindowOptions& options)
    : options_(options), pacer_(refresh_hz), blink_(Clock::now()) {}

bool SdlHost::MakeWindow(std::string* error) {
  SDL_Rect display{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &display) != 0) display = {0, 0, 2 * kScreenWidth, 2 * kScreenHeight};
  SDL_Rect usable = display;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = display;
  // The frame is not known before the window is shown; FitFramedWindow
  // makes room for it then.
  StartGeometry start = ChooseStartGeometry(display.w, display.h, usable.w, usable.h, 0, 0);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  const bool fullscreen = start.fullscreen || options_.fullscreen;
  std::error_code ec;
  window_ = SDL_CreateWindow(WindowTitleFor(std::filesystem::current_path(ec)).c_str(),
                             SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * start.scale, kScreenHeight * start.scale, flags);
  if (window_) {
    // Smaller than this the text cannot be read.
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    SetWindowIcon(window_);
    fullscreen_.emplace(window_);
    if (fullscreen) fullscreen_->Set(true);
    int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSize(window_, &points_w, &points_h);
    SDL_GetWindowSizeInPixels(window_, &pixels_w, &pixels_h);
    // The picture is small and changes rarely: software rendering shows
    // it in a fraction of the time an OpenGL context takes to start. On a
    // scaled (HiDPI) desktop only the GPU draws into the real pixels.
    const bool hidpi = pixels_w > points_w || pixels_h > points_h;
    renderer_ = SDL_CreateRenderer(window_, -1, hidpi ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (!renderer_ || !MakeTextures()) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_ShowWindow(window_);
  // Without a window manager there is no frame to make room for.
  if (!fullscreen && fullscreen_->Managed()) FitFramedWindow();
  SDL_ShowCursor(SDL_DISABLE);  // the pointer is ours, drawn into the picture
  SDL_StartTextInput();
  // Black until the program shows something, so the window never shows
  // whatever was behind it.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

bool SdlHost::MakeTextures() {
  if (blended_texture_) SDL_DestroyTexture(blended_texture_);
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  blended_texture_ = nullptr;
  blended_current_ = false;
  prescaled_ = nullptr;
  prescaled_w_ = prescaled_h_ = 0;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    max_texture_ = std::min(info.max_texture_width, info.max_texture_height);
    if ((info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) max_texture_ = -1;
  }
  return true;
}

// The window manager's frame is known once the window shows. Where the
// framed window would reach past the usable area, the next smaller whole
// scale is taken.
void SdlHost::FitFramedWindow() {
  int top = 0, left = 0, bottom = 0, right = 0;
  // A window manager tells the frame's size just after the window maps.
  for (int tries = 0; tries < 3 && top + left + bottom + right <= 0; ++tries) {
    if (tries > 0) SDL_Delay(5);
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
  }
  if (top + left + bottom + right <= 0) return;
  SDL_Rect display{}, usable{};
  if (SDL_GetDisplayBounds(0, &display) != 0) return;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = display;
  StartGeometry fitted = ChooseStartGeometry(display.w, display.h, usable.w, usable.h,
                                             left + right, top + bottom);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (kScreenWidth * fitted.scale >= w) return;
  SDL_SetWindowSize(window_, kScreenWidth * fitted.scale, kScreenHeight * fitted.scale);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlHost::ShowCurrentFolder() {
  std::error_code ec;
  SDL_SetWindowTitle(window_, WindowTitleFor(std::filesystem::current_path(ec)).c_str());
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
  if (blended_texture_) SDL_DestroyTexture(blended_texture_);
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlHost::OutputSize(int* w, int* h) const {
  if (SDL_GetRendererOutputSize(renderer_, w, h) != 0) SDL_GetWindowSize(window_, w, h);
}

PixelPoint SdlHost::ScreenPointAt(int window_x, int window_y) const {
  int window_w = 0, window_h = 0, out_w = 0, out_h = 0;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  OutputSize(&out_w, &out_h);
  // Where the picture lies does not depend on the screen's mode.
  PicturePlan plan = PlanPicture(out_w, out_h, kScreenWidth, kScreenHeight, options_.scale);
  return WindowToScreen(ToOutputPixel(window_x, window_w, out_w),
                        ToOutputPixel(window_y, window_h, out_h), plan.target);
}

void SdlHost::Obey(WindowCommand command) {
  switch (command) {
    case WindowCommand::ToggleFullscreen:
      fullscreen_->Set(!fullscreen_->On());
      break;
    case WindowCommand::ToggleScale:
      options_.scale = options_.scale == ScaleMode::Whole ? ScaleMode::Fill : ScaleMode::Whole;
      break;
  }
  on_screen_.reset();
}

// A folder, or a SAVE7.GAM, dropped while the main menu waits becomes the
// game folder. The menu holds nothing from the old one: no file is open,
// and the program opens "SAVE7.GAM" of its current directory each time.
void SdlHost::OpenDropped(const Pc& pc, const char* path) {
  if (!path || !pc.status.menu_waiting) return;
  const std::u8string utf8(reinterpret_cast<const char8_t*>(path));
  auto folder = GameFolderFor(std::filesystem::path(utf8), nullptr);
  if (!folder || !EnterGameFolder(*folder, nullptr)) return;
  ShowCurrentFolder();
}

void SdlHost::Handle(Pc& pc, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      close_asked_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          close_asked_ = true;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
          on_screen_.reset();
          return;
        default:
          return;
      }
    case SDL_RENDER_TARGETS_RESET:
      // The texture's pixels may be gone: send the whole picture again.
      in_texture_.reset();
      on_screen_.reset();
      return;
    case SDL_RENDER_DEVICE_RESET:
      // The textures themselves are gone.
      if (!MakeTextures()) stop_ = HostStop::Reason::WindowClosed;
      in_texture_.reset();
      on_screen_.reset();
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
        if (!event.key.repeat) Obey(*command);
        return;
      }
      if (auto key = keystrokes_.OnPress(press)) pc.keyboard.Push(*key);
      return;
    }
    case SDL_TEXTINPUT:
      for (Key key : keystrokes_.OnText(event.text.text)) pc.keyboard.Push(key);
      return;
    case SDL_MOUSEMOTION:
      buttons_.Move(ScreenPointAt(event.motion.x, event.motion.y));
      ShowPointerWhereSeen(pc);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      PixelPoint p = ScreenPointAt(event.button.x, event.button.y);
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
  Settle(pc);
}

void SdlHost::Settle(Pc& pc) {
  if (!stop_ && StopSignalReceived()) stop_ = HostStop::Reason::Signal;
  if (!close_asked_ || stop_) return;
  close_asked_ = false;
  // Nothing unsaved: the window closes at once, as it always did.
  if (!pc.status.unsaved_changes || AskBeforeClosing(pc)) {
    if (!stop_) stop_ = HostStop::Reason::WindowClosed;
  }
}

bool SdlHost::AskBeforeClosing(Pc& pc) {
  CloseQuestion question(window_);
  for (;;) {
    switch (question.Current()) {
      case CloseQuestion::Answer::Discard:
        return true;
      case CloseQuestion::Answer::KeepEditing:
        return false;
      case CloseQuestion::Answer::Unavailable:
        if (!told_no_question_) {
          std::cerr << "qvsedit: the galaxy has unsaved changes and no message box can ask "
                       "about them; the window stays open: type S to save them, Q to quit "
                       "without saving\n";
          told_no_question_ = true;
        }
        return false;
      case CloseQuestion::Answer::Pending:
        break;
    }
    // A signal still ends the program at once; the box goes with it.
    if (StopSignalReceived()) {
      stop_ = HostStop::Reason::Signal;
      return false;
    }
    // The window stays drawn behind the box, and takes no keys or clicks
    // meanwhile; the pointer still follows the mouse.
    SDL_Event event;
    // A stop signal's posted event ends the wait at once; the timeout only
    // bounds how late the answer is seen.
    if (SDL_WaitEventTimeout(&event, 50)) {
      do {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
          on_screen_.reset();
        if (event.type == SDL_MOUSEMOTION) {
          buttons_.Move(ScreenPointAt(event.motion.x, event.motion.y));
          ShowPointerWhereSeen(pc);
        }
        if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
      } while (SDL_PollEvent(&event));
    }
    PresentIfDue(pc);
  }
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

std::optional<RowSpan> SdlHost::UpdateTexture(const Seen& shown) {
  const int pitch = screen_.width * static_cast<int>(sizeof(std::uint32_t));
  // A blink alone, the pointer hidden: only the cursor's cells change, and
  // a blinking text screen costs next to nothing.
  if (in_texture_ && in_texture_->screen_version == shown.screen_version &&
      !in_texture_->pointer_shown && !shown.pointer_shown) {
    const std::optional<TextCursor> cells[] = {in_texture_->cursor, shown.cursor};
    for (const auto& cell : cells)
      if (cell) CopyArea(screen_, frame_, TextCursorRect(*cell));
    if (shown.cursor) DrawTextCursor(frame_, *shown.cursor);
    RowSpan changed{frame_.height, -1};
    for (const auto& cell : cells) {
      PixelRect area = cell ? TextCursorRect(*cell) : PixelRect{};
      if (area.w == 0) continue;
      SDL_Rect rect{area.x, area.y, area.w, area.h};
      SDL_UpdateTexture(texture_, &rect, frame_.pixels.data() + area.y * frame_.width + area.x,
                        pitch);
      changed.first = std::min(changed.first, area.y);
      changed.last = std::max(changed.last, area.y + area.h - 1);
    }
    in_texture_ = shown;
    return changed;
  }
  frame_ = screen_;
  if (shown.cursor) DrawTextCursor(frame_, *shown.cursor);
  // The pointer moves over the 640x480 picture; the text screen has fewer rows.
  if (shown.pointer_shown)
    DrawPointerArrow(frame_, shown.pointer_x, shown.pointer_y * frame_.height / kScreenHeight);
  const SDL_Rect whole{0, 0, frame_.width, frame_.height};
  SDL_UpdateTexture(texture_, &whole, frame_.pixels.data(), pitch);
  in_texture_ = shown;
  return std::nullopt;
}

void SdlHost::DrawBlendedRows(const PicturePlan& plan, std::optional<RowSpan> changed) {
  const int rows = plan.target.h;
  // Anything else than the last picture's rows, blended for this size:
  // all rows again.
  if (!blended_current_ || !blended_texture_ || blended_.height != rows ||
      blended_.width != frame_.width || blended_from_rows_ != frame_.height) {
    changed.reset();
  }
  if (!blended_texture_ || blended_.height != rows || blended_.width != frame_.width) {
    if (blended_texture_) SDL_DestroyTexture(blended_texture_);
    blended_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, frame_.width, rows);
    blended_.width = frame_.width;
    blended_.height = rows;
    blended_.pixels.assign(static_cast<std::size_t>(frame_.width) * rows, 0u);
    if (!blended_texture_) return;
  }
  if (!changed) {
    row_taps_ = SharpRowTaps(frame_.height, rows);
    blended_from_rows_ = frame_.height;
  }
  const RowSpan span = changed ? OutputRowsReading(row_taps_, changed->first, changed->last)
                               : RowSpan{0, rows - 1};
  if (span.first <= span.last) {
    BlendRows(frame_, row_taps_, span, blended_);
    const SDL_Rect band{0, span.first, blended_.width, span.last - span.first + 1};
    SDL_UpdateTexture(blended_texture_, &band,
                      blended_.pixels.data() + static_cast<std::size_t>(span.first) * blended_.width,
                      blended_.width * static_cast<int>(sizeof(std::uint32_t)));
  }
  const SDL_Rect target{plan.target.x, plan.target.y, plan.target.w, plan.target.h};
  SDL_RenderCopy(renderer_, blended_texture_, nullptr, &target);
  blended_current_ = true;
}

void SdlHost::Present(Pc& pc) {
  if (screen_made_from_ != pc.ScreenVersion()) {
    PlaceScreen(RenderScreen(pc), screen_);
    screen_made_from_ = pc.ScreenVersion();
  }
  Seen shown = Look(pc);
  const std::optional<RowSpan> changed = UpdateTexture(shown);
  const SDL_Rect source{0, 0, frame_.width, frame_.height};
  int out_w = 0, out_h = 0;
  OutputSize(&out_w, &out_h);
  PicturePlan plan = PlanPicture(out_w, out_h, frame_.width, frame_.height, options_.scale,
                                 std::max(max_texture_, 0));
  const SDL_Rect target{plan.target.x, plan.target.y, plan.target.w, plan.target.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Columns in whole blocks (the text screen at a whole scale): only the
  // rows need blending, done here so a blink redraws a few of them.
  const bool rows_only = !plan.direct && frame_.width * plan.prescale_x == plan.target.w;
  if (!rows_only) blended_current_ = false;
  if (plan.direct) {
    SDL_RenderCopy(renderer_, texture_, &source, &target);
  } else if (rows_only) {
    DrawBlendedRows(plan, changed);
  } else {
    const int w = frame_.width * plan.prescale_x, h = frame_.height * plan.prescale_y;
    if (max_texture_ >= 0 && (w != prescaled_w_ || h != prescaled_h_)) {
      if (prescaled_) SDL_DestroyTexture(prescaled_);
      prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (prescaled_) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
      prescaled_w_ = prescaled_ ? w : 0;
      prescaled_h_ = prescaled_ ? h : 0;
    }
    if (prescaled_ && SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
      SDL_RenderCopy(renderer_, texture_, &source, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, prescaled_, nullptr, &target);
    } else {
      // Without render targets there is no sharp step; linear alone stands in.
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
      SDL_RenderCopy(renderer_, texture_, &source, &target);
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
  }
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
  bool input_unread = unread_input_.MayBeUnread(pc);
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
      // The window's own keys work the window, and leave the screen.
      bool dismissed = (event.type == SDL_KEYDOWN && !event.key.repeat &&
                        !WindowCommandFor(PressOf(event.key.keysym))) ||
                       event.type == SDL_MOUSEBUTTONDOWN;
      Handle(pc, event);
      if (dismissed || stop_ || close_asked_) return;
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
