// qvs-x11-probe: what the window tests need from the X server that xdotool
// does not give: find the editor's window, ask it to close as a window
// manager's close button does, and compare what it shows with a picture
// of the scripted host, pixel for pixel.
//
//   qvs-x11-probe window TITLE TIMEOUT_MS      prints the window id
//   qvs-x11-probe close WINDOW                 sends WM_DELETE_WINDOW
//   qvs-x11-probe snap WINDOW OUT.png          the 640x480 screen it shows
//   qvs-x11-probe match WINDOW REF.png TIMEOUT_MS [ACTUAL.png]
//       waits until the window shows REF (the area under the mouse
//       pointer aside); on a timeout writes what it showed to ACTUAL.png.
//       A text-mode REF names its blinking cursor in a note: then the
//       window must show it both lit (an underline over the cell's two
//       bottom scan lines, in the note's colour) and dark.
//   qvs-x11-probe blink WINDOW REF.png MS
//       watches the window for MS ms and prints how often it showed REF
//       with the cursor lit ("on"), dark ("off") or anything else
//       ("other"), and the times between the cursor's changes
//
// Exit status: 0 done, 1 not found / no match / X error, 2 bad arguments.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tools/x11/find_window.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/common/cursor_note.h"
#include "hosts/common/png_file.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Room for the pointer drawn by the host, from one pixel above and left
// of its hot spot: larger than any DOS-style arrow.
constexpr int kPointerLeft = 2, kPointerUp = 2, kPointerWidth = 20, kPointerHeight = 28;

using Clock = std::chrono::steady_clock;

int Usage() {
  std::cerr << "usage: qvs-x11-probe window TITLE TIMEOUT_MS | close WINDOW | snap WINDOW OUT.png"
               " | match WINDOW REF.png TIMEOUT_MS [ACTUAL.png] | blink WINDOW REF.png MS\n";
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

// Where the 640x480 screen lies in the window: the largest whole scale
// that fits, centred, as the host draws it.
struct Placement {
  int scale = 1, left = 0, top = 0;
};

std::optional<Placement> PlacementIn(int width, int height) {
  int scale = std::min(width / kScreenWidth, height / kScreenHeight);
  if (scale < 1) return std::nullopt;
  return Placement{scale, (width - kScreenWidth * scale) / 2, (height - kScreenHeight * scale) / 2};
}

std::uint32_t MaskedChannel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  unsigned long value = (pixel & mask) >> shift;
  unsigned long top = mask >> shift;
  return static_cast<std::uint32_t>(value * 255 / top);
}

struct Shot {
  qvs::RgbImage screen;  // 640x480 screen pixels as the window shows them
  std::optional<std::pair<int, int>> pointer;  // in screen pixels
};

std::optional<Shot> TakeShot(Display* display, Window window, std::string* why) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) {
    *why = "window is gone";
    return std::nullopt;
  }
  auto placement = PlacementIn(attributes.width, attributes.height);
  if (!placement) {
    *why = "window is " + std::to_string(attributes.width) + "x" +
           std::to_string(attributes.height) + ", smaller than 640x480";
    return std::nullopt;
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    *why = "cannot read the window's pixels (not mapped?)";
    return std::nullopt;
  }
  Shot shot;
  shot.screen.width = kScreenWidth;
  shot.screen.height = kScreenHeight;
  shot.screen.pixels.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  const int s = placement->scale;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      unsigned long pixel = XGetPixel(image, placement->left + x * s + s / 2,
                                      placement->top + y * s + s / 2);
      shot.screen.pixels[static_cast<std::size_t>(y) * kScreenWidth + x] =
          MaskedChannel(pixel, image->red_mask) << 16 |
          MaskedChannel(pixel, image->green_mask) << 8 | MaskedChannel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);

  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned buttons = 0;
  if (XQueryPointer(display, window, &root, &child, &root_x, &root_y, &win_x, &win_y, &buttons))
    shot.pointer = std::make_pair((win_x - placement->left) / s, (win_y - placement->top) / s);
  return shot;
}

// The scripted host's text screen is 640x400; the window centres it in
// the 640x480 area with black above and below.
std::uint32_t Expected(const qvs::RgbImage& reference, int x, int y) {
  const int top = (kScreenHeight - reference.height) / 2;
  const int ry = y - top;
  if (ry < 0 || ry >= reference.height) return 0;
  return reference.At(x, ry);
}

bool UnderPointer(const Shot& shot, int x, int y) {
  if (!shot.pointer) return false;
  auto [px, py] = *shot.pointer;
  return x >= px - kPointerLeft && x < px - kPointerLeft + kPointerWidth &&
         y >= py - kPointerUp && y < py - kPointerUp + kPointerHeight;
}

struct Difference {
  long pixels = 0;
  int min_x = kScreenWidth, min_y = kScreenHeight, max_x = -1, max_y = -1;
  std::uint32_t first_expected = 0, first_actual = 0;
};

Difference Compare(const Shot& shot, const qvs::RgbImage& reference) {
  Difference d;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (UnderPointer(shot, x, y)) continue;
      const std::uint32_t want = Expected(reference, x, y);
      const std::uint32_t got = shot.screen.At(x, y);
      if (want == got) continue;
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

int SnapCommand(Display* display, Window window, const char* out) {
  std::string why;
  auto shot = TakeShot(display, window, &why);
  if (!shot) {
    std::cerr << "qvs-x11-probe: " << why << "\n";
    return 1;
  }
  if (!qvs::WritePng(out, shot->screen, &why)) {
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

int MatchCommand(Display* display, Window window, const char* reference_path, long timeout_ms,
                 const char* actual_path) {
  auto reference = LoadReference(reference_path);
  if (!reference) return 1;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::optional<Shot> last;
  Difference difference;
  std::string why;
  bool seen_dark = false, seen_lit = !reference->lit;
  for (;;) {
    auto shot = TakeShot(display, window, &why);
    if (shot) {
      const Difference dark = Compare(*shot, reference->dark);
      const bool is_dark = dark.pixels == 0;
      const bool is_lit = reference->lit && Compare(*shot, *reference->lit).pixels == 0;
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
              << (seen_lit ? "never went dark" : "never lit") << " within " << timeout_ms << " ms\n";
    return 1;
  }
  std::cerr << "qvs-x11-probe: the window does not show " << reference_path
            << (reference->lit ? " (with its cursor lit and dark)" : "") << " after "
            << timeout_ms << " ms: " << difference.pixels << " pixels differ within (" << difference.min_x
            << "," << difference.min_y << ")-(" << difference.max_x << "," << difference.max_y
            << "), the first " << Hex(difference.first_actual) << " instead of "
            << Hex(difference.first_expected);
  if (last->pointer)
    std::cerr << "; pointer at " << last->pointer->first << "," << last->pointer->second;
  std::cerr << "\n";
  if (actual_path != nullptr && qvs::WritePng(actual_path, last->screen, &why))
    std::cerr << "qvs-x11-probe: what it showed is in " << actual_path << "\n";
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
  std::string why;
  while (Clock::now() < end) {
    auto taken = Clock::now();
    auto shot = TakeShot(display, window, &why);
    if (!shot) {
      std::cerr << "qvs-x11-probe: " << why << "\n";
      return 1;
    }
    std::optional<bool> now;
    if (Compare(*shot, reference->dark).pixels == 0) now = false;
    else if (reference->lit && Compare(*shot, *reference->lit).pixels == 0) now = true;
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
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "qvs-x11-probe: cannot open display " << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)")
              << "\n";
    return 1;
  }
  XSetErrorHandler(IgnoreXError);

  int status = 2;
  if (command == "window" && argc == 4) {
    if (auto timeout = Number(argv[3])) status = WindowCommand(display, argv[2], *timeout);
  } else if (auto window = Number(argv[2]); window && command == "close" && argc == 3) {
    status = CloseCommand(display, static_cast<Window>(*window));
  } else if (window && command == "snap" && argc == 4) {
    status = SnapCommand(display, static_cast<Window>(*window), argv[3]);
  } else if (window && command == "blink" && argc == 5) {
    if (auto ms = Number(argv[4])) status = BlinkCommand(display, static_cast<Window>(*window), argv[3], *ms);
  } else if (window && command == "match" && (argc == 5 || argc == 6)) {
    if (auto timeout = Number(argv[4]))
      status = MatchCommand(display, static_cast<Window>(*window), argv[3], *timeout,
                            argc == 6 ? argv[5] : nullptr);
  }
  XCloseDisplay(display);
  return status == 2 ? Usage() : status;
}
