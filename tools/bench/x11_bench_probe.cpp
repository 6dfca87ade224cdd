// qvs-bench-probe: measures, from outside, how the real window answers.
//
//   qvs-bench-probe latency WINDOW COUNT AX AY BX BY
//       clicks the stars at screen pixels A and B in turn, COUNT times, with
//       real X input (XTest); each time, from the button press to the
//       moment the new selection circle's pixel can be read back from the
//       X server, read in a tight loop. Prints each time in ms, then the
//       median.
//   qvs-bench-probe startup [--colour RRGGBB] TITLE COMMAND [ARG...]
//       starts COMMAND and prints the ms until a window titled TITLE (or,
//       for a TITLE ending in "*", starting with what comes before it) is
//       mapped, and until it shows something other than black in the
//       band of the menu's title (lines 60-129 of 480), or with
//       --colour a pixel of that colour there, then ends it with SIGTERM.
//
// Exit status: 0 measured, 1 failed, 2 bad arguments.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "pc/display.h"

#include "support/x11_find_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kCircleColour = qvs::kVgaPalette[10];  // the selection circle
using qvs::kScreenHeight;
using qvs::kScreenWidth;

int Usage() {
  std::cerr << "usage: qvs-bench-probe latency WINDOW COUNT AX AY BX BY"
               " | startup [--colour RRGGBB] TITLE COMMAND [ARG...]\n";
  return 2;
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

std::uint32_t Rgb(XImage* image, int x, int y) {
  unsigned long p = XGetPixel(image, x, y);
  return Channel(p, image->red_mask) << 16 | Channel(p, image->green_mask) << 8 |
         Channel(p, image->blue_mask);
}

std::optional<std::uint32_t> ReadPixel(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  std::uint32_t rgb = Rgb(image, 0, 0);
  XDestroyImage(image);
  return rgb;
}

struct Placement {
  int scale = 1, left = 0, top = 0, root_x = 0, root_y = 0;
};

std::optional<Placement> Place(Display* display, Window window) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a)) return std::nullopt;
  int scale = std::min(a.width / kScreenWidth, a.height / kScreenHeight);
  if (scale < 1) return std::nullopt;
  Placement p{scale, (a.width - kScreenWidth * scale) / 2, (a.height - kScreenHeight * scale) / 2};
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &p.root_x, &p.root_y,
                        &child);
  return p;
}

struct Point {
  int x = 0, y = 0;
};

Point ToWindow(const Placement& p, Point screen) {
  return {p.left + screen.x * p.scale + p.scale / 2, p.top + screen.y * p.scale + p.scale / 2};
}

void MoveTo(Display* display, const Placement& p, Point screen) {
  Point w = ToWindow(p, screen);
  XTestFakeMotionEvent(display, -1, p.root_x + w.x, p.root_y + w.y, CurrentTime);
  XSync(display, False);
}

void Button(Display* display, bool down) {
  XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
  XFlush(display);
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Selects the star at `star` and returns a pixel of its circle, in
// window coordinates.
std::optional<Point> CirclePixel(Display* display, Window window, const Placement& p, Point star) {
  MoveTo(display, p, star);
  Sleep(30);
  Button(display, true);
  Sleep(100);
  Button(display, false);
  Sleep(100);
  // The circle has radius 5: its rightmost pixels lie 5 to the right.
  for (int dy = 0; dy <= 2; ++dy) {
    for (int sign : {1, -1}) {
      Point w = ToWindow(p, {star.x + 5, star.y + sign * dy});
      if (ReadPixel(display, window, w.x, w.y) == kCircleColour) return w;
    }
  }
  return std::nullopt;
}

int Latency(Display* display, Window window, int count, Point a, Point b) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    std::cerr << "qvs-bench-probe: the X server has no XTest extension\n";
    return 1;
  }
  auto p = Place(display, window);
  if (!p) {
    std::cerr << "qvs-bench-probe: no usable window " << window << "\n";
    return 1;
  }
  // Calibrate: find a circle pixel of each star; B's click leaves B selected.
  auto pixel_a = CirclePixel(display, window, *p, a);
  auto pixel_b = CirclePixel(display, window, *p, b);
  if (!pixel_a || !pixel_b) {
    std::cerr << "qvs-bench-probe: clicking the stars shows no selection circle\n";
    return 1;
  }
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    const Point star = i % 2 == 0 ? a : b;
    const Point watch = i % 2 == 0 ? *pixel_a : *pixel_b;
    MoveTo(display, *p, star);
    Sleep(40);  // the motion reaches the program before the press
    if (ReadPixel(display, window, watch.x, watch.y) == kCircleColour) {
      std::cerr << "qvs-bench-probe: the circle is already there before click " << i << "\n";
      return 1;
    }
    const auto pressed = Clock::now();
    Button(display, true);
    const auto give_up = pressed + std::chrono::seconds(2);
    bool seen = false;
    while (Clock::now() < give_up) {
      if (ReadPixel(display, window, watch.x, watch.y) == kCircleColour) {
        seen = true;
        break;
      }
    }
    const auto shown = Clock::now();
    Button(display, false);
    if (!seen) {
      std::cerr << "qvs-bench-probe: click " << i << " showed no circle within 2 s\n";
      return 1;
    }
    times.push_back(Ms(shown - pressed));
    std::cout << times.back() << "\n";
    Sleep(40);
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::cout << "median " << sorted[sorted.size() / 2] << "\n";
  return 0;
}

// A title to look for: whole, or by its start for one ending in "*" (an
// emulator puts its speed after its name).
std::optional<Window> FindTitled(Display* display, const std::string& title) {
  if (title.empty() || title.back() != '*')
    return qvs::x11::FindByTitle(display, DefaultRootWindow(display), title);
  const std::string start = title.substr(0, title.size() - 1);
  return qvs::x11::FindWindowWhere(
      display, DefaultRootWindow(display),
      [&](const std::string& name) { return name.rfind(start, 0) == 0; });
}

// Anything but black (or, given `colour`, that colour) in the band of
// window lines where the menu's title lands (lines 60-129 of a 640x480
// window, scaled with the window): the text screen drawn on its own or
// stretched to the 4:3 picture alike. A band, not the whole window, so a
// look costs little next to the start.
bool ShowsSomething(Display* display, Window window, std::optional<std::uint32_t> colour) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a) || a.width <= 0 || a.height < 480) return false;
  const int top = 60 * a.height / 480, rows = 70 * a.height / 480;
  XImage* image = XGetImage(display, window, 0, top, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(rows), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool any = false;
  for (int y = 0; y < rows && !any; ++y)
    for (int x = 0; x < a.width && !any; ++x) {
      const std::uint32_t rgb = Rgb(image, x, y);
      any = colour ? rgb == *colour : rgb != 0;
    }
  XDestroyImage(image);
  return any;
}

int Startup(Display* display, const std::string& title, std::optional<std::uint32_t> colour,
            char** command) {
  const auto started = Clock::now();
  pid_t child = fork();
  if (child < 0) {
    std::cerr << "qvs-bench-probe: cannot fork\n";
    return 1;
  }
  if (child == 0) {
    // What the program prints when it ends is no part of the measurement.
    freopen("/dev/null", "w", stdout);
    execvp(command[0], command);
    _exit(127);
  }
  std::optional<double> mapped_ms, shown_ms;
  std::optional<Window> window;
  const auto give_up = started + std::chrono::seconds(10);
  while (Clock::now() < give_up && !shown_ms) {
    // Searched anew each time: a toolkit may map a short-lived window first.
    window = FindTitled(display, title);
    if (window && !mapped_ms) mapped_ms = Ms(Clock::now() - started);
    if (window && ShowsSomething(display, *window, colour)) shown_ms = Ms(Clock::now() - started);
    if (!shown_ms) Sleep(1);
  }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  if (!shown_ms) {
    std::cerr << "qvs-bench-probe: no window \"" << title << "\" showing anything within 10 s\n";
    return 1;
  }
  std::cout << "mapped " << *mapped_ms << "\nshown " << *shown_ms << "\n";
  return 0;
}

std::optional<long> Number(const char* text) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 0);
  if (end == text || *end != '\0') return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "qvs-bench-probe: cannot open the display\n";
    return 1;
  }
  XSetErrorHandler(IgnoreXError);
  int status = 2;
  if (command == "latency" && argc == 8) {
    std::optional<long> n[6];
    bool ok = true;
    for (int i = 0; i < 6; ++i) ok = ok && (n[i] = Number(argv[2 + i])).has_value();
    if (ok)
      status = Latency(display, static_cast<Window>(*n[0]), static_cast<int>(*n[1]),
                       {static_cast<int>(*n[2]), static_cast<int>(*n[3])},
                       {static_cast<int>(*n[4]), static_cast<int>(*n[5])});
  } else if (command == "startup" && argc >= 4) {
    int first = 2;
    std::optional<std::uint32_t> colour;
    if (std::string(argv[2]) == "--colour" && argc >= 6) {
      char* end = nullptr;
      const unsigned long rgb = std::strtoul(argv[3], &end, 16);
      if (end != argv[3] && *end == '\0' && rgb <= 0xFFFFFF)
        colour = static_cast<std::uint32_t>(rgb);
      first = colour ? 4 : -1;
    }
    if (first > 0) status = Startup(display, argv[first], colour, argv + first + 1);
  }
  XCloseDisplay(display);
  return status == 2 ? Usage() : status;
}
