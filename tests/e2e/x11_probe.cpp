// qvs-x11-probe: what the window tests need from the X server that xdotool
// does not give: find the editor's window, ask it to close as a window
// manager's close button does, drop a folder on it as a file manager does,
// read its title and icon, and compare what it shows with a picture of the
// scripted host, scaled as the window scales it.
//
//   qvs-x11-probe window TITLE TIMEOUT_MS      prints the window id
//   qvs-x11-probe gone TITLE TIMEOUT_MS        waits until no such window shows
//   qvs-x11-probe close WINDOW                 sends WM_DELETE_WINDOW
//   qvs-x11-probe title WINDOW                 prints its title (UTF-8)
//   qvs-x11-probe icon WINDOW OUT.png          its icon (_NET_WM_ICON)
//   qvs-x11-probe pointer WINDOW               moves the X pointer over it and
//       prints "hidden" if X then shows no pointer there (an empty cursor
//       image), else "shown"
//   qvs-x11-probe drop WINDOW PATH             drops PATH onto it (XDND)
//   qvs-x11-probe buttons WINDOW               the message box's buttons,
//       "x y w h" each (within the window), left to right
//   qvs-x11-probe snap WINDOW OUT.png          the 640x480 picture it shows
//   qvs-x11-probe match [--fill] [--pointer-at X,Y] WINDOW REF.png TIMEOUT_MS [ACTUAL.png]
//       waits until the window shows REF at whole scale (or filling the
//       window), black around it, the area under the mouse pointer aside
//       (or under the one the host draws at X,Y of its 640x480 screen,
//       moved from the keyboard);
//       on a timeout writes what it showed to ACTUAL.png and what it
//       should have shown beside it (ACTUAL-expected.png). A text-mode REF
//       names its blinking cursor in a note: then the window must show it
//       both lit (an underline over the cell's two bottom scan lines, in
//       the note's colour) and dark.
//   qvs-x11-probe blink WINDOW REF.png MS
//       watches the window for MS ms and prints how often it showed REF
//       with the cursor lit ("on"), dark ("off") or anything else
//       ("other"), and the times between the cursor's changes
//
// Exit status: 0 done, 1 not found / no match / X error, 2 bad arguments.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include "hosts/images/cursor_note.h"
#include "hosts/images/png_file.h"

#include "expected_picture.h"
#include "support/x11_find_window.h"
#include "x11_drop.h"

namespace {

using qvs::kScreenHeight;
using qvs::kScreenWidth;
using qvs::test::ExpectedPicture;
// Room for the pointer drawn by the host, from one pixel above and left
// of its hot spot, in the 640x480 space the pointer moves in: larger than
// the arrow even where the text screen's taller pixels stretch it.
constexpr int kPointerLeft = 2, kPointerUp = 2, kPointerWidth = 20, kPointerHeight = 28;
// The close question's buttons are framed in this colour.
constexpr std::uint32_t kButtonFrame = 0xFFFF55;

using Clock = std::chrono::steady_clock;

int Usage() {
  std::cerr << "usage: qvs-x11-probe window TITLE TIMEOUT_MS | gone TITLE TIMEOUT_MS | close WINDOW"
               " | title WINDOW | icon WINDOW OUT.png | drop WINDOW PATH | buttons WINDOW"
               " | snap WINDOW OUT.png | match [--fill] WINDOW REF.png TIMEOUT_MS [ACTUAL.png]"
               " | blink WINDOW REF.png MS\n";
  return 2;
}

std::optional<long> Number(const char* text) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0' || value < 0) return std::nullopt;
  return value;
}

// A window that vanished mid-request must not kill the probe.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

using qvs::x11::FindByTitle;

std::uint32_t MaskedChannel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  unsigned long value = (pixel & mask) >> shift;
  unsigned long top = mask >> shift;
  return static_cast<std::uint32_t>(value * 255 / top);
}

// Everything the window shows, pixel for pixel.
std::optional<qvs::RgbImage> Capture(Display* display, Window window, std::string* why) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) {
    *why = "window is gone";
    return std::nullopt;
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    *why = "cannot read the window's pixels (not mapped?)";
    return std::nullopt;
  }
  qvs::RgbImage shot{
      attributes.width, attributes.height,
      std::vector<std::uint32_t>(static_cast<std::size_t>(attributes.width) * attributes.height)};
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      shot.pixels[static_cast<std::size_t>(y) * shot.width + x] =
          MaskedChannel(pixel, image->red_mask) << 16 |
          MaskedChannel(pixel, image->green_mask) << 8 | MaskedChannel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return shot;
}

// The mouse pointer, in the window's pixels.
struct WindowPointer {
  bool known = false;
  int x = 0, y = 0;
  // Where the host draws its pointer instead, when the keyboard moved it.
  std::optional<qvs::PixelPoint> drawn_at;
};

WindowPointer PointerIn(Display* display, Window window) {
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0;
  WindowPointer pointer;
  unsigned buttons = 0;
  pointer.known = XQueryPointer(display, window, &root, &child, &root_x, &root_y, &pointer.x,
                                &pointer.y, &buttons);
  return pointer;
}

// Where the host draws its pointer, in the 640x480 space it moves in.
struct PointerArea {
  bool shown = false;
  qvs::PixelPoint tip;
};

PointerArea PointerAreaOf(const qvs::PixelRect& picture, const WindowPointer& pointer) {
  PointerArea area;
  if (pointer.drawn_at) {
    area.shown = true;
    area.tip = *pointer.drawn_at;
    return area;
  }
  if (!pointer.known || picture.w <= 0 || picture.h <= 0) return area;
  area.shown = true;
  area.tip = qvs::WindowToScreen(pointer.x, pointer.y, picture);
  return area;
}

bool UnderPointer(const qvs::PixelRect& picture, const PointerArea& area, int x, int y) {
  if (!area.shown) return false;
  const qvs::PixelPoint at = qvs::WindowToScreen(x, y, picture);
  return at.x >= area.tip.x - kPointerLeft && at.x < area.tip.x - kPointerLeft + kPointerWidth &&
         at.y >= area.tip.y - kPointerUp && at.y < area.tip.y - kPointerUp + kPointerHeight;
}

struct Difference {
  long pixels = 0;
  int min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;
  std::uint32_t first_expected = 0, first_actual = 0;
};

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

Difference Compare(const qvs::RgbImage& shot, const ExpectedPicture& expected,
                   const WindowPointer& pointer) {
  Difference d;
  const PointerArea area = PointerAreaOf(expected.plan.target, pointer);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (UnderPointer(expected.plan.target, area, x, y)) continue;
      const std::uint32_t want = expected.window.At(x, y);
      const std::uint32_t got = shot.At(x, y);
      if (Near(want, got, expected.tolerance)) continue;
      if (d.pixels == 0) {
        d.first_expected = want;
        d.first_actual = got;
      }
      ++d.pixels;
      d.min_x = std::min(d.min_x, x);
      d.min_y = std::min(d.min_y, y);
      d.max_x = std::max(d.max_x, x);
      d.max_y = std::max(d.max_y, y);
    }
  }
  return d;
}

std::string Hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb);
  return text;
}

int WindowCommand(Display* display, const std::string& title, long timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // A toolkit may show a short-lived window first: only a window found on
  // two searches 100 ms apart counts.
  std::optional<Window> candidate;
  for (;;) {
    auto window = FindByTitle(display, DefaultRootWindow(display), title);
    if (window && window == candidate) {
      std::cout << *window << "\n";
      return 0;
    }
    candidate = window;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(window ? 100 : 10));
  }
  std::cerr << "qvs-x11-probe: no window titled \"" << title << "\" within " << timeout_ms
            << " ms\n";
  return 1;
}

int GoneCommand(Display* display, const std::string& title, long timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (!FindByTitle(display, DefaultRootWindow(display), title)) return 0;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::cerr << "qvs-x11-probe: a window titled \"" << title << "\" still shows after " << timeout_ms
            << " ms\n";
  return 1;
}

// What a window manager sends when the user clicks the close button.
int CloseCommand(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(display, window, False, NoEventMask, &event)) {
    std::cerr << "qvs-x11-probe: cannot send the close request\n";
    return 1;
  }
  XSync(display, False);
  return 0;
}

int TitleCommand(Display* display, Window window) {
  auto title = qvs::x11::TitleOf(display, window);
  if (!title) {
    std::cerr << "qvs-x11-probe: the window has no title\n";
    return 1;
  }
  std::cout << *title << "\n";
  return 0;
}

// Whether X shows a pointer over the window: the cursor image there, read
// after the pointer has moved over its middle.
int PointerCommand(Display* display, Window window) {
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(display, &event_base, &error_base)) {
    std::cerr << "qvs-x11-probe: the X server has no XFIXES\n";
    return 1;
  }
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a)) return 1;
  XWarpPointer(display, None, window, 0, 0, 0, 0, a.width / 2, a.height / 2);
  XSync(display, False);
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) {
    std::cerr << "qvs-x11-probe: no cursor image\n";
    return 1;
  }
  bool any = false;
  for (int i = 0; i < image->width * image->height && !any; ++i)
    any = (image->pixels[i] >> 24) != 0;  // alpha
  XFree(image);
  std::cout << (any ? "shown" : "hidden") << "\n";
  return 0;
}

// The first icon of _NET_WM_ICON: width, height, then ARGB pixels.
int IconCommand(Display* display, Window window, const char* out) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) != Success ||
      data == nullptr || format != 32 || count < 2) {
    if (data) XFree(data);
    std::cerr << "qvs-x11-probe: the window has no icon\n";
    return 1;
  }
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  const unsigned long w = values[0], h = values[1];
  if (w == 0 || h == 0 || w > 1024 || h > 1024 || count < 2 + w * h) {
    XFree(data);
    std::cerr << "qvs-x11-probe: the window's icon is malformed\n";
    return 1;
  }
  qvs::RgbImage icon{static_cast<int>(w), static_cast<int>(h), std::vector<std::uint32_t>(w * h)};
  for (unsigned long i = 0; i < w * h; ++i)
    icon.pixels[i] = static_cast<std::uint32_t>(values[2 + i] & 0xFFFFFF);
  XFree(data);
  std::string why;
  if (!qvs::WritePng(out, icon, &why)) {
    std::cerr << "qvs-x11-probe: " << why << "\n";
    return 1;
  }
  return 0;
}

int DropCommand(Display* display, Window window, const char* path) {
  std::string why;
  if (!qvs::test::DropPath(display, window, path, &why)) {
    std::cerr << "qvs-x11-probe: " << why << "\n";
    return 1;
  }
  return 0;
}

// The framed buttons of the close question, as the rectangles the frame
// colour's connected areas cover.
int ButtonsCommand(Display* display, Window window) {
  std::string why;
  auto shot = Capture(display, window, &why);
  if (!shot) {
    std::cerr << "qvs-x11-probe: " << why << "\n";
    return 1;
  }
  std::vector<int> label(shot->pixels.size(), 0);
  struct Box {
    int x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  for (int y = 0; y < shot->height; ++y) {
    for (int x = 0; x < shot->width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * shot->width + x;
      if (label[i] || shot->pixels[i] != kButtonFrame) continue;
      Box box{x, y, x, y};
      label[i] = static_cast<int>(boxes.size()) + 1;
      std::vector<std::pair<int, int>> todo{{x, y}};
      while (!todo.empty()) {
        auto [cx, cy] = todo.back();
        todo.pop_back();
        box = {std::min(box.x0, cx), std::min(box.y0, cy), std::max(box.x1, cx),
               std::max(box.y1, cy)};
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = cx + dx, ny = cy + dy;
          if (nx < 0 || ny < 0 || nx >= shot->width || ny >= shot->height) continue;
          const std::size_t n = static_cast<std::size_t>(ny) * shot->width + nx;
          if (label[n] || shot->pixels[n] != kButtonFrame) continue;
          label[n] = label[i];
          todo.emplace_back(nx, ny);
        }
      }
      // A frame, not a stray pixel of the text.
      if (box.x1 - box.x0 >= 20 && box.y1 - box.y0 >= 10) boxes.push_back(box);
    }
  }
  if (boxes.empty()) {
    std::cerr << "qvs-x11-probe: no buttons in the window\n";
    return 1;
  }
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.x0 < b.x0; });
  for (const Box& b : boxes)
    std::cout << b.x0 << " " << b.y0 << " " << b.x1 - b.x0 + 1 << " " << b.y1 - b.y0 + 1 << "\n";
  return 0;
}

int SnapCommand(Display* display, Window window, const char* out) {
  std::string why;
  auto shot = Capture(display, window, &why);
  if (!shot) {
    std::cerr << "qvs-x11-probe: " << why << "\n";
    return 1;
  }
  const qvs::PixelRect picture = qvs::PlanPicture(shot->width, shot->height, kScreenWidth,
                                                  kScreenHeight, qvs::ScaleMode::Whole)
                                     .target;
  qvs::RgbImage screen{
      kScreenWidth, kScreenHeight,
      std::vector<std::uint32_t>(static_cast<std::size_t>(kScreenWidth) * kScreenHeight)};
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      screen.pixels[static_cast<std::size_t>(y) * kScreenWidth + x] =
          shot->At(picture.x + (2 * x + 1) * picture.w / (2 * kScreenWidth),
                   picture.y + (2 * y + 1) * picture.h / (2 * kScreenHeight));
  if (!qvs::WritePng(out, screen, &why)) {
    std::cerr << "qvs-x11-probe: " << why << "\n";
    return 1;
  }
  return 0;
}

// A scripted host's picture, and the same with its text cursor lit.
struct Reference {
  qvs::RgbImage dark;
  std::optional<qvs::RgbImage> lit;
};

// The cursor as a VGA shows it, modelled here on its own: the cell's two
// bottom scan lines (14 and 15 of 16) in the cursor's colour.
qvs::RgbImage WithCursorLit(qvs::RgbImage text_picture, const qvs::TextCursor& cursor) {
  for (int line = 14; line <= 15; ++line) {
    const int y = (cursor.row - 1) * 16 + line;
    for (int x = (cursor.col - 1) * 8; x < cursor.col * 8; ++x)
      text_picture.pixels[static_cast<std::size_t>(y) * text_picture.width + x] =
          qvs::PaletteRgb(cursor.colour);
  }
  return text_picture;
}

std::optional<Reference> LoadReference(const char* path) {
  std::vector<qvs::PngNote> notes;
  auto picture = qvs::ReadPng(path, &notes);
  if (!picture || picture->width != kScreenWidth ||
      (picture->height != kScreenHeight && picture->height != 400)) {
    std::cerr << "qvs-x11-probe: " << path << " is no 640x480 or 640x400 picture\n";
    return std::nullopt;
  }
  Reference reference{*picture, std::nullopt};
  if (auto cursor = qvs::CursorFromNotes(notes); cursor && picture->height == 400)
    reference.lit = WithCursorLit(*picture, *cursor);
  return reference;
}

// What the window must show of a reference, dark and lit, at its size;
// made again only when the window's size changes.
struct Expectations {
  std::optional<ExpectedPicture> dark, lit;
  void For(const Reference& reference, int w, int h, qvs::ScaleMode mode) {
    if (dark && dark->window.width == w && dark->window.height == h) return;
    dark = qvs::test::ExpectPicture(reference.dark, w, h, mode);
    if (reference.lit) lit = qvs::test::ExpectPicture(*reference.lit, w, h, mode);
  }
};

int MatchCommand(Display* display, Window window, qvs::ScaleMode mode,
                 std::optional<qvs::PixelPoint> drawn_at, const char* reference_path,
                 long timeout_ms, const char* actual_path) {
  auto reference = LoadReference(reference_path);
  if (!reference) return 1;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::optional<qvs::RgbImage> last;
  Expectations expected;
  WindowPointer pointer;
  Difference difference;
  std::string why;
  bool seen_dark = false, seen_lit = !reference->lit;
  for (;;) {
    auto shot = Capture(display, window, &why);
    if (shot) {
      expected.For(*reference, shot->width, shot->height, mode);
      pointer = PointerIn(display, window);
      pointer.drawn_at = drawn_at;
      const Difference dark = Compare(*shot, *expected.dark, pointer);
      const bool is_dark = dark.pixels == 0;
      const bool is_lit = expected.lit && Compare(*shot, *expected.lit, pointer).pixels == 0;
      seen_dark = seen_dark || is_dark;
      seen_lit = seen_lit || is_lit;
      if (seen_dark && seen_lit) return 0;
      difference = is_dark || is_lit ? Difference{} : dark;
      last = std::move(shot);
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  if (!last) {
    std::cerr << "qvs-x11-probe: " << why << "\n";
    return 1;
  }
  if (difference.pixels == 0) {
    std::cerr << "qvs-x11-probe: the window shows " << reference_path << " but its text cursor "
              << (seen_lit ? "never went dark" : "never lit") << " within " << timeout_ms
              << " ms\n";
    return 1;
  }
  std::cerr << "qvs-x11-probe: the " << last->width << "x" << last->height
            << " window does not show " << reference_path
            << (reference->lit ? " (with its cursor lit and dark)" : "") << " after " << timeout_ms
            << " ms: " << difference.pixels << " pixels differ within (" << difference.min_x << ","
            << difference.min_y << ")-(" << difference.max_x << "," << difference.max_y
            << "), the first " << Hex(difference.first_actual) << " instead of "
            << Hex(difference.first_expected);
  if (pointer.known) std::cerr << "; pointer at " << pointer.x << "," << pointer.y;
  std::cerr << "\n";
  if (actual_path != nullptr && qvs::WritePng(actual_path, *last, &why)) {
    std::string wanted = actual_path;
    wanted = wanted.substr(0, wanted.rfind(".png")) + "-expected.png";
    qvs::WritePng(wanted, expected.dark->window, &why);
    std::cerr << "qvs-x11-probe: what it showed is in " << actual_path
              << ", what it should show in " << wanted << "\n";
  }
  return 1;
}

int BlinkCommand(Display* display, Window window, const char* reference_path, long ms) {
  auto reference = LoadReference(reference_path);
  if (!reference) return 1;
  const auto start = Clock::now();
  const auto end = start + std::chrono::milliseconds(ms);
  long on = 0, off = 0, other = 0;
  std::optional<bool> lit;
  std::vector<double> changes;  // ms since the start
  Expectations expected;
  std::string why;
  while (Clock::now() < end) {
    auto taken = Clock::now();
    auto shot = Capture(display, window, &why);
    if (!shot) {
      std::cerr << "qvs-x11-probe: " << why << "\n";
      return 1;
    }
    expected.For(*reference, shot->width, shot->height, qvs::ScaleMode::Whole);
    const WindowPointer pointer = PointerIn(display, window);
    std::optional<bool> now;
    if (Compare(*shot, *expected.dark, pointer).pixels == 0) {
      now = false;
    } else if (expected.lit && Compare(*shot, *expected.lit, pointer).pixels == 0) {
      now = true;
    }
    if (!now) {
      ++other;
      continue;
    }
    ++(*now ? on : off);
    if (lit && *lit != *now)
      changes.push_back(std::chrono::duration<double, std::milli>(taken - start).count());
    lit = now;
  }
  std::cout << "on " << on << " off " << off << " other " << other << " changes " << changes.size()
            << "\n";
  std::cout << "between";
  for (std::size_t i = 1; i < changes.size(); ++i)
    std::cout << " " << static_cast<long>(changes[i] - changes[i - 1] + 0.5);
  std::cout << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  std::vector<const char*> args(argv + 2, argv + argc);
  qvs::ScaleMode mode = qvs::ScaleMode::Whole;
  if (command == "match" && !args.empty() && std::string(args[0]) == "--fill") {
    mode = qvs::ScaleMode::Fill;
    args.erase(args.begin());
  }
  std::optional<qvs::PixelPoint> drawn_at;
  if (command == "match" && args.size() >= 2 && std::string(args[0]) == "--pointer-at") {
    qvs::PixelPoint at;
    char comma = 0;
    std::istringstream in(args[1]);
    if (!(in >> at.x >> comma >> at.y) || comma != ',') return Usage();
    drawn_at = at;
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "qvs-x11-probe: cannot open display "
              << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)") << "\n";
    return 1;
  }
  XSetErrorHandler(IgnoreXError);

  int status = 2;
  const std::size_t n = args.size();
  if ((command == "window" || command == "gone") && n == 2) {
    if (auto timeout = Number(args[1]))
      status = command == "window" ? WindowCommand(display, args[0], *timeout)
                                   : GoneCommand(display, args[0], *timeout);
  } else if (auto window = Number(args[0]); window) {
    const auto w = static_cast<Window>(*window);
    if (command == "close" && n == 1) status = CloseCommand(display, w);
    if (command == "title" && n == 1) status = TitleCommand(display, w);
    if (command == "buttons" && n == 1) status = ButtonsCommand(display, w);
    if (command == "icon" && n == 2) status = IconCommand(display, w, args[1]);
    if (command == "pointer" && n == 1) status = PointerCommand(display, w);
    if (command == "drop" && n == 2) status = DropCommand(display, w, args[1]);
    if (command == "snap" && n == 2) status = SnapCommand(display, w, args[1]);
    if (command == "blink" && n == 3) {
      if (auto ms = Number(args[2])) status = BlinkCommand(display, w, args[1], *ms);
    }
    if (command == "match" && (n == 3 || n == 4)) {
      if (auto timeout = Number(args[2]))
        status =
            MatchCommand(display, w, mode, drawn_at, args[1], *timeout, n == 4 ? args[3] : nullptr);
    }
  }
  XCloseDisplay(display);
  return status == 2 ? Usage() : status;
}
