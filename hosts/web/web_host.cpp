#include "hosts/web/web_host.h"

#include <algorithm>
#include <cmath>

#include "hosts/common/screen_image.h"
#include "hosts/web/dom_key.h"
#include "hosts/web/readable_screen.h"
#include "hosts/sdl/window_geometry.h"
#include "pc/mouse_driver.h"

namespace qvs {

namespace {

constexpr double kTicksPerSecond = 18.2;
// A pause longer than a day is no pause the program makes; the cap keeps
// the deadline arithmetic in range.
constexpr double kLongestPause = 86400.0;
// Positions are handed on in 1/64 CSS pixel, so a fractional position
// (zoomed pages, high-density screens) keeps its place on the screen.
constexpr double kSubPixels = 64.0;

// `count` pixels of 0xRRGGBB from `rgb` as RGBA bytes at `out`.
void ToRgba(const std::uint32_t* rgb, std::size_t count, std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i, out += 4) {
    out[0] = static_cast<std::uint8_t>(rgb[i] >> 16);
    out[1] = static_cast<std::uint8_t>(rgb[i] >> 8);
    out[2] = static_cast<std::uint8_t>(rgb[i]);
    out[3] = 255;
  }
}

// The rows of the window's arrow (hosts/sdl/frame.cpp) from its tip down.
constexpr int kArrowHeight = 16;

int ButtonBit(int dom_button) {
  switch (dom_button) {
    case 0: return button::Left;
    case 1: return button::Middle;
    case 2: return button::Right;
    default: return 0;
  }
}

int SubPixel(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::floor(v * kSubPixels), -1e9, 1e9));
}

PixelPoint ScreenPointOf(const PageEvent& event) {
  PixelRect canvas{0, 0, SubPixel(event.width), SubPixel(event.height)};
  return WindowToScreen(SubPixel(event.x), SubPixel(event.y), canvas);
}

std::string_view Terminated(const char (&text)[PageEvent::kTextSize]) {
  return std::string_view(text, std::find(text, text + PageEvent::kTextSize, '\0') - text);
}

}  // namespace

WebHost::Seen WebHost::Look(const Pc& pc) const {
  return Seen{pc.ScreenVersion(), pc.mouse.PointerShown(), pc.mouse.X(), pc.mouse.Y(),
              pc.keyboard.Count(), HardwareCursor(pc)};
}

bool WebHost::FrameWanted(const Pc& pc) const {
  if (!on_screen_) return true;
  Seen now = Look(pc);
  if (now.screen_version != on_screen_->screen_version) return true;
  if (now.pointer_shown != on_screen_->pointer_shown) return true;
  if (now.cursor != on_screen_->cursor) return true;
  return now.pointer_shown &&
         (now.pointer_x != on_screen_->pointer_x || now.pointer_y != on_screen_->pointer_y);
}

void WebHost::Present(Pc& pc) {
  const bool graphics = pc.mode == ScreenMode::Graphics;
  if (screen_made_from_ != pc.ScreenVersion()) {
    RgbImage image = RenderScreen(pc);
    screen_width_ = image.width;
    screen_height_ = image.height;
    screen_rgba_.resize(image.pixels.size() * 4);
    ToRgba(image.pixels.data(), image.pixels.size(), screen_rgba_.data());
    page_.ShowScreen(screen_rgba_.data(), screen_width_, screen_height_);
    if (graphics) PlaceScreen(image, screen_frame_);
    screen_made_from_ = pc.ScreenVersion();
    std::vector<std::string> text = ReadableLines(pc);
    if (text != text_shown_) {
      page_.ShowScreenText(text);
      text_shown_ = std::move(text);
    }
  }
  // The program shows the pointer only on the graphics screen; the text
  // screen goes to the page as it is, to be shown at 4:3 there.
  if (graphics && pc.mouse.PointerShown()) {
    // The window's arrow over the screen: only the rows it covers are
    // made again, so a pointer move costs little.
    frame_.pixels = screen_frame_.pixels;
    DrawPointerArrow(frame_, pc.mouse.X(), pc.mouse.Y());
    frame_rgba_ = screen_rgba_;
    const int top = std::clamp(pc.mouse.Y(), 0, kScreenHeight);
    const int bottom = std::clamp(pc.mouse.Y() + kArrowHeight, 0, kScreenHeight);
    const std::size_t first = static_cast<std::size_t>(top) * kScreenWidth;
    ToRgba(frame_.pixels.data() + first, static_cast<std::size_t>(bottom - top) * kScreenWidth,
           frame_rgba_.data() + 4 * first);
    page_.ShowFrame(frame_rgba_.data(), kScreenWidth, kScreenHeight);
  } else {
    page_.ShowFrame(screen_rgba_.data(), screen_width_, screen_height_);
  }
  Seen shown = Look(pc);
  if (!on_screen_ || shown.cursor != on_screen_->cursor) page_.ShowTextCursor(shown.cursor);
  on_screen_ = shown;
}

void WebHost::Handle(Pc& pc, const PageEvent& event) {
  switch (event.kind) {
    case PageEvent::KeyDown: {
      DomKeyDown down{Terminated(event.code), Terminated(event.key), event.ctrl != 0,
                      event.alt != 0, event.num_lock != 0};
      // A full buffer drops the key, as the BIOS does.
      if (auto key = keystrokes_.OnPress(PressForDomKey(down))) pc.keyboard.Push(*key);
      for (Key key : keystrokes_.OnText(TextForDomKey(down))) pc.keyboard.Push(key);
      return;
    }
    case PageEvent::MouseMove:
    case PageEvent::ButtonDown:
    case PageEvent::ButtonUp: {
      // Each change keeps the place it happened at, as in the window.
      PixelPoint p = ScreenPointOf(event);
      int bit = event.kind == PageEvent::MouseMove ? 0 : ButtonBit(event.button);
      if (bit) {
        buttons_.Add(bit, event.kind == PageEvent::ButtonDown, p);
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

void WebHost::ShowPointerWhereSeen(Pc& pc) const {
  if (auto at = buttons_.Position()) pc.mouse.SetPosition(at->x, at->y);
}

void WebHost::DrainEvents(Pc& pc) {
  PageEvent event;
  while (page_.NextEvent(event)) {
    Handle(pc, event);
    event = PageEvent{};
  }
}

void WebHost::ReportUnsaved(const Pc& pc) {
  if (unsaved_shown_ == pc.status.unsaved_changes) return;
  unsaved_shown_ = pc.status.unsaved_changes;
  page_.ShowUnsaved(*unsaved_shown_);
}

void WebHost::Sleep(Pc& pc, std::optional<Clock::duration> longest) {
  if (FrameWanted(pc)) Present(pc);
  ReportUnsaved(pc);
  std::optional<double> ms;
  if (longest) ms = std::chrono::duration<double, std::milli>(*longest).count();
  page_.Wait(ms);
  awake_since_ = Clock::now();
}

void WebHost::Poll(Pc& pc) {
  Seen now = Look(pc);
  // Keys the program took since its last poll count as a change: more may
  // be waiting, and it should get them without a sleep in between.
  bool program_moved = now.screen_version != at_last_poll_.screen_version ||
                       now.pointer_shown != at_last_poll_.pointer_shown ||
                       now.keys_waiting < at_last_poll_.keys_waiting;
  bool input_unread = unread_input_.MayBeUnread(pc);
  auto button_wait = buttons_.UntilNextChange(Clock::now());
  if (!program_moved && !input_unread && button_wait != Clock::duration::zero()) {
    // Nothing new: sleep until an event, or until a held-back button
    // change may go.
    Sleep(pc, button_wait);
  } else if (Clock::now() - awake_since_ >= kLongestRun) {
    Sleep(pc, Clock::duration::zero());
  }
  DrainEvents(pc);
  pc.mouse.SetButtons(buttons_.AtPoll(Clock::now()));
  ShowPointerWhereSeen(pc);
  at_last_poll_ = Look(pc);
}

void WebHost::Pause(Pc& pc, double seconds) {
  double length = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kLongestPause) : 0.0;
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(length));
  // Keys typed meanwhile wait in the buffer, as on the PC.
  for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
    Sleep(pc, deadline - now);
    DrainEvents(pc);
  }
}

void WebHost::Tone(Pc&, int hz, double ticks) {
  if (!std::isfinite(ticks) || ticks <= 0) return;
  page_.PlayTone(hz, ticks / kTicksPerSecond);
}

void WebHost::Finish(Pc& pc) {
  if (FrameWanted(pc)) Present(pc);
  ReportUnsaved(pc);
}

}  // namespace qvs
