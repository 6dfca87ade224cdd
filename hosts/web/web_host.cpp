#include "hosts/web/web_host.h"

#include <algorithm>
#include <cmath>

#include "hosts/common/screen_image.h"
#include "hosts/common/window_geometry.h"
#include "hosts/web/dom_key.h"
#include "hosts/web/readable_screen.h"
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

// The rows of the window's arrow (hosts/common/frame.cpp) from its tip down.
constexpr int kArrowHeight = 16;

int ButtonBit(int dom_button) {
  switch (dom_button) {
    case 0:
      return button::Left;
    case 1:
      return button::Middle;
    case 2:
      return button::Right;
    default:
      return 0;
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

Seen WebHost::Look(const Pc& pc) const { return qvs::Look(pc, HardwareCursor(pc)); }

bool WebHost::FrameWanted(const Pc& pc) const { return rule_.FrameWanted(Look(pc)); }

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
  const std::optional<Seen>& before = rule_.OnScreen();
  if (!before || shown.cursor != before->cursor) page_.ShowTextCursor(shown.cursor);
  rule_.Shown(shown);
}

void WebHost::Handle(Pc& pc, const PageEvent& event) {
  switch (event.kind) {
    case PageEvent::KeyDown: {
      DomKeyDown down{Terminated(event.code), Terminated(event.key), event.ctrl != 0,
                      event.alt != 0, event.num_lock != 0};
      // A full buffer drops the key, as the BIOS does.
      if (auto key = rule_.Keystrokes().OnPress(PressForDomKey(down))) pc.keyboard.Push(*key);
      for (Key key : rule_.Keystrokes().OnText(TextForDomKey(down))) pc.keyboard.Push(key);
      return;
    }
    case PageEvent::MouseMove:
    case PageEvent::ButtonDown:
    case PageEvent::ButtonUp: {
      // Each change keeps the place it happened at, as in the window.
      PixelPoint p = ScreenPointOf(event);
      int bit = event.kind == PageEvent::MouseMove ? 0 : ButtonBit(event.button);
      if (bit) {
        rule_.Buttons().Add(bit, event.kind == PageEvent::ButtonDown, p);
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
  std::optional<Clock::duration> button_wait;
  if (rule_.MaySleep(pc, Look(pc), &button_wait)) {
    // Nothing new: sleep until an event, or until a held-back button
    // change may go.
    Sleep(pc, button_wait);
  } else if (Clock::now() - awake_since_ >= kLongestRun) {
    Sleep(pc, Clock::duration::zero());
  }
  DrainEvents(pc);
  rule_.HandOver(pc);
  rule_.Polled(Look(pc));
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
