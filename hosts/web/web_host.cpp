#include "hosts/web/web_host.h"

#include <algorithm>
#include <cmath>

#include "pc/mouse_driver.h"
#include "hosts/common/window_geometry.h"
#include "hosts/images/screen_image.h"
#include "hosts/web/dom_key.h"
#include "hosts/web/readable_lines.h"

namespace qvs {

namespace {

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

// A page is painted only while it has its turn, and blinks the text
// cursor itself.
InteractiveHost::Style PageStyle() {
  InteractiveHost::Style style;
  style.frames_at_polls = false;
  style.blinks_cursor = false;
  style.longest_run = WebHost::kLongestRun;
  return style;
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

WebHost::WebHost(Page& page) : InteractiveHost(PageStyle()), page_(page) {}

void WebHost::Show(Pc& pc, const Seen& shown, const std::optional<Seen>& before) {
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
    const int bottom = std::clamp(pc.mouse.Y() + kPointerArrowHeight, 0, kScreenHeight);
    const std::size_t first = static_cast<std::size_t>(top) * kScreenWidth;
    ToRgba(frame_.pixels.data() + first, static_cast<std::size_t>(bottom - top) * kScreenWidth,
           frame_rgba_.data() + 4 * first);
    page_.ShowFrame(frame_rgba_.data(), kScreenWidth, kScreenHeight);
  } else {
    page_.ShowFrame(screen_rgba_.data(), screen_width_, screen_height_);
  }
  if (!before || shown.cursor != before->cursor) page_.ShowTextCursor(shown.cursor);
}

void WebHost::Handle(Pc& pc, const PageEvent& event) {
  switch (event.kind) {
    case PageEvent::KeyDown: {
      DomKeyDown down{Terminated(event.code), Terminated(event.key), event.ctrl != 0,
                      event.alt != 0,         event.num_lock != 0,   event.shift != 0,
                      event.repeat != 0};
      KeyPressed(pc, PressForDomKey(down));
      TextTyped(pc, TextForDomKey(down));
      return;
    }
    case PageEvent::MouseMove:
      PointerMoved(pc, ScreenPointOf(event));
      return;
    case PageEvent::ButtonDown:
    case PageEvent::ButtonUp:
      ButtonChanged(pc, ButtonBitInOrder(event.button), event.kind == PageEvent::ButtonDown,
                    ScreenPointOf(event));
      return;
    default:
      return;
  }
}

void WebHost::PointerLanded(Pc&, const std::string& place) {
  page_.ShowPointerPlace(place);
  // The screen's lines go to the page again once it changes.
  text_shown_.reset();
}

void WebHost::TakeEvents(Pc& pc) {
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

void WebHost::SleepUntilEvent(Pc& pc, Wait longest) {
  ReportUnsaved(pc);
  std::optional<double> ms;
  if (longest) ms = std::chrono::duration<double, std::milli>(*longest).count();
  page_.Wait(ms);
}

void WebHost::Finish(Pc& pc) {
  PresentIfWanted(pc);
  ReportUnsaved(pc);
}

}  // namespace qvs
