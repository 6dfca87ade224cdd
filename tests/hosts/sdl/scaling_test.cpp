// The window as a desktop program, free of SDL: how the picture is
// scaled into any window, the start size on any desktop, the keys the
// window keeps, the game folder named on the command line or dropped, the
// title and the icon.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/arguments.h"
#include "hosts/common/app_icon.h"
#include "os/desktop_locale.h"
#include "hosts/sdl/game_folder.h"
#include "hosts/sdl/row_blend.h"
#include "hosts/sdl/scaling.h"
#include "hosts/sdl/window_keys.h"
#include "support/temp_dir.h"

namespace qvs::test {
namespace {

TEST(SdlScaling, WholeScaleCentredAndSharpStepsWhereAPixelIsNoWholeBlock) {
  struct Case {
    const char* what;
    int out_w, out_h, source_h;
    ScaleMode mode;
    PicturePlan plan;
    int max_texture = 0;
  };
  using M = ScaleMode;
  const Case cases[] = {
      {"graphics at 1", 640, 480, 480, M::Whole, {{0, 0, 640, 480}, 1, 1, true}},
      // The text screen fills the same 4:3 picture: 400 rows to 480.
      {"text at 1", 640, 480, 400, M::Whole, {{0, 0, 640, 480}, 1, 2, false}},
      {"graphics at 2 on 1080p", 1920, 1080, 480, M::Whole, {{320, 60, 1280, 960}, 2, 2, true}},
      {"text at 2 on 1080p", 1920, 1080, 400, M::Whole, {{320, 60, 1280, 960}, 2, 3, false}},
      // Fill: 2.25 times, from three times enlarged.
      {"graphics filling 1080p", 1920, 1080, 480, M::Fill, {{240, 0, 1440, 1080}, 3, 3, false}},
      {"text filling 1080p", 1920, 1080, 400, M::Fill, {{240, 0, 1440, 1080}, 3, 3, false}},
      {"fill where whole fits exactly", 1280, 960, 480, M::Fill, {{0, 0, 1280, 960}, 2, 2, true}},
      // At 5 times the text screen's rows are whole too.
      {"text at 5", 3200, 2400, 400, M::Whole, {{0, 0, 3200, 2400}, 5, 6, true}},
      // Smaller than one whole picture: fitted, reduced linearly.
      {"too small for whole", 600, 400, 480, M::Whole, {{33, 0, 533, 400}, 1, 1, false}},
      // A renderer's texture limit caps the enlargement.
      {"texture limit", 3840, 2160, 480, M::Fill, {{480, 0, 2880, 2160}, 3, 4, false}, 2048},
      {"minimised", 0, 0, 480, M::Whole, {{0, 0, 0, 0}, 1, 1, true}},
  };
  for (const Case& c : cases) {
    PicturePlan plan = PlanPicture(c.out_w, c.out_h, 640, c.source_h, c.mode, c.max_texture);
    EXPECT_EQ(plan.target, c.plan.target) << c.what;
    EXPECT_EQ(plan.prescale_x, c.plan.prescale_x) << c.what;
    EXPECT_EQ(plan.prescale_y, c.plan.prescale_y) << c.what;
    EXPECT_EQ(plan.direct, c.plan.direct) << c.what;
    // The enlarged screen always covers the picture, within the limit.
    if (plan.target.w > 0 && c.max_texture == 0) {
      EXPECT_GE(640 * plan.prescale_x, plan.target.w) << c.what;
      EXPECT_GE(c.source_h * plan.prescale_y, plan.target.h) << c.what;
    }
  }
}

// The rows of a sharp scaling, by the book: each source row enlarged by
// the whole factor, then sampled linearly at the output rows' centres.
std::vector<double> ModelRows(const std::vector<double>& column, int rows_out) {
  const int rows_in = static_cast<int>(column.size());
  const int k = (rows_out + rows_in - 1) / rows_in;
  const int big = rows_in * k;
  std::vector<double> out;
  for (int y = 0; y < rows_out; ++y) {
    const double v = std::clamp((y + 0.5) * big / rows_out - 0.5, 0.0, big - 1.0);
    const int y0 = static_cast<int>(v), y1 = std::min(y0 + 1, big - 1);
    out.push_back(column[y0 / k] * (1 - (v - y0)) + column[y1 / k] * (v - y0));
  }
  return out;
}

TEST(SdlRowBlend, TheTextScreensRowsAsSharpScalingMakesThem) {
  for (int rows_out : {480, 960, 1440, 1920, 2400, 1080}) {
    const int rows_in = 400;
    Frame in;
    in.width = 3;
    in.height = rows_in;
    in.pixels.resize(3 * rows_in);
    std::vector<double> red(rows_in), green(rows_in), blue(rows_in);
    for (int y = 0; y < rows_in; ++y) {
      // Light and dark rows as glyph strokes make them.
      red[y] = (y * 37) % 5 == 0 ? 255 : 0;
      green[y] = (y * 11) % 3 == 0 ? 170 : 85;
      blue[y] = y % 2 ? 255 : 0;
      for (int x = 0; x < 3; ++x)
        in.pixels[y * 3 + x] = static_cast<std::uint32_t>(red[y]) << 16 |
                               static_cast<std::uint32_t>(green[y]) << 8 |
                               static_cast<std::uint32_t>(blue[y]);
    }
    const auto taps = SharpRowTaps(rows_in, rows_out);
    ASSERT_EQ(static_cast<int>(taps.size()), rows_out);
    Frame out;
    out.width = 3;
    out.height = rows_out;
    out.pixels.assign(3 * rows_out, 0);
    BlendRows(in, taps, RowSpan{0, rows_out - 1}, out);
    const auto r = ModelRows(red, rows_out), g = ModelRows(green, rows_out),
               b = ModelRows(blue, rows_out);
    int blended = 0;
    for (int y = 0; y < rows_out; ++y) {
      const RowTap& t = taps[y];
      EXPECT_TRUE(t.second == t.first || t.second == t.first + 1) << rows_out << " row " << y;
      blended += t.weight != 0;
      const std::uint32_t p = out.At(1, y);
      EXPECT_NEAR((p >> 16) & 255, r[y], 1.0) << rows_out << " row " << y;
      EXPECT_NEAR((p >> 8) & 255, g[y], 1.0) << rows_out << " row " << y;
      EXPECT_NEAR(p & 255, b[y], 1.0) << rows_out << " row " << y;
    }
    // Five times 400 rows is 2400 whole rows: nothing to blend.
    if (rows_out == 2400) {
      EXPECT_EQ(blended, 0);
    }
    // Each source row is blended along one output row at most on each side.
    if (rows_out == 960) {
      EXPECT_LE(blended, rows_in);
    }
  }
}

// A blink redraws only the output rows that read the cursor's rows, and
// gives the same picture as blending everything again.
TEST(SdlRowBlend, RedrawingTheRowsThatReadAChangeEqualsRedrawingAll) {
  Frame in;
  in.width = 8;
  in.height = 400;
  in.pixels.assign(8 * 400, 0x0000AA);
  const auto taps = SharpRowTaps(400, 480);
  Frame before{8, 480, std::vector<std::uint32_t>(8 * 480, 0)};
  BlendRows(in, taps, RowSpan{0, 479}, before);
  for (int y : {14, 15}) std::fill_n(in.pixels.begin() + y * 8, 8, 0xAAAAAA);  // an underline
  Frame partial = before;
  const RowSpan span = OutputRowsReading(taps, 14, 15);
  EXPECT_EQ(span.first, 17);  // rows 14 and 15 land on rows 17 and 18 of 480
  EXPECT_EQ(span.last, 18);
  BlendRows(in, taps, span, partial);
  Frame whole{8, 480, std::vector<std::uint32_t>(8 * 480, 0)};
  BlendRows(in, taps, RowSpan{0, 479}, whole);
  EXPECT_EQ(partial.pixels, whole.pixels);
  EXPECT_NE(partial.pixels, before.pixels);
  EXPECT_GT(OutputRowsReading(taps, 500, 600).first, OutputRowsReading(taps, 500, 600).last);
}

TEST(SdlScaling, WindowPointsBecomeRealPixelsOnScaledDesktops) {
  EXPECT_EQ(ToOutputPixel(100, 640, 1280), 200);  // 2x desktop
  EXPECT_EQ(ToOutputPixel(639, 640, 1280), 1278);
  EXPECT_EQ(ToOutputPixel(100, 640, 640), 100);
  EXPECT_EQ(ToOutputPixel(5, 0, 100), 5);  // no size known yet
}

TEST(SdlStartGeometry, WholeScalesThatFitTheUsableAreaWithTheFrame) {
  struct Case {
    const char* what;
    int dw, dh, uw, uh, fw, fh;
    StartGeometry start;
  };
  const Case cases[] = {
      {"a 640x480 desktop", 640, 480, 640, 480, 0, 0, {true, 1}},
      {"a smaller one", 600, 400, 600, 400, 0, 0, {true, 1}},
      {"800x600", 800, 600, 800, 600, 0, 0, {false, 1}},
      {"1024x768 with a panel", 1024, 768, 1024, 740, 2, 26, {false, 1}},
      {"1366x768", 1366, 768, 1366, 736, 2, 26, {false, 1}},
      {"1080p with a panel", 1920, 1080, 1920, 1040, 2, 26, {false, 2}},
      {"the frame tips it", 1300, 980, 1300, 980, 2, 26, {false, 1}},
      {"no frame, no panel", 1300, 980, 1300, 980, 0, 0, {false, 2}},
      {"1440p", 2560, 1440, 2560, 1400, 2, 26, {false, 2}},
      {"4K", 3840, 2160, 3840, 2120, 2, 26, {false, 4}},
  };
  for (const Case& c : cases) {
    StartGeometry start = ChooseStartGeometry(c.dw, c.dh, c.uw, c.uh, c.fw, c.fh);
    EXPECT_EQ(start.fullscreen, c.start.fullscreen) << c.what;
    EXPECT_EQ(start.scale, c.start.scale) << c.what;
  }
}

TEST(SdlWindowKeys, AltEnterAndF11ToggleFullScreenF12TheScale) {
  struct Case {
    HostKey key;
    bool alt, ctrl;
    std::optional<WindowCommand> command;
    bool shift = false;
  };
  using W = WindowCommand;
  const Case cases[] = {
      {HostKey::Enter, true, false, W::ToggleFullscreen},
      {HostKey::KeypadEnter, true, false, W::ToggleFullscreen},
      {HostKey::Enter, false, false, std::nullopt},  // Enter is the program's
      {HostKey::Enter, false, true, std::nullopt},
      {HostKey::F11, false, false, W::ToggleFullscreen},
      {HostKey::F11, false, true, W::ToggleFullscreen},
      {HostKey::F12, false, false, W::ToggleScale},
      {HostKey::F12, true, false, W::ToggleScale},
      {HostKey::F10, false, false, std::nullopt},
      {HostKey::Letter, true, false, std::nullopt},
      {HostKey::Escape, true, false, std::nullopt},
      {HostKey::PrintScreen, false, false, W::Screenshot},
      {HostKey::PrintScreen, true, false, W::Screenshot},
      {HostKey::F12, false, false, W::Screenshot, true},
      {HostKey::F11, false, false, W::ToggleFullscreen, true},
      {HostKey::Letter, false, false, std::nullopt, true},  // a capital letter
  };
  for (const Case& c : cases) {
    KeyPress press;
    press.key = c.key;
    press.alt = c.alt;
    press.ctrl = c.ctrl;
    press.shift = c.shift;
    EXPECT_EQ(WindowCommandFor(press), c.command) << static_cast<int>(c.key) << " alt " << c.alt;
  }
}

class SdlGameFolderTest : public ::testing::Test {
 protected:
  SdlGameFolderTest() {
    std::filesystem::create_directories(dir / "game");
    std::ofstream(dir / "game" / "Save7.Gam") << "x";
    std::ofstream(dir / "notes.txt") << "x";
  }
  test::TempDir dir;
};

TEST_F(SdlGameFolderTest, AFolderOrTheFolderOfASave7GamInAnyCase) {
  struct Case {
    std::filesystem::path path;
    std::optional<std::filesystem::path> folder;
    const char* reason_names = "";
  };
  const Case cases[] = {
      {dir / "game", dir / "game"},
      {dir / "game" / "Save7.Gam", dir / "game"},
      // Not there yet: the program says so itself, in that folder.
      {dir / "game" / "SAVE7.GAM", dir / "game"},
      {"save7.gam", "."},
      {dir / "notes.txt", std::nullopt, "notes.txt"},
      {dir / "game" / "save7.gam.bak", std::nullopt, "save7.gam.bak"},
      {dir / "missing", std::nullopt, "missing"},
      {dir / "missing" / "save7.gam", std::nullopt, "missing"},
      {"", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::string why;
    auto folder = GameFolderFor(c.path, &why);
    EXPECT_EQ(folder, c.folder) << c.path;
    if (!c.folder) {
      EXPECT_FALSE(why.empty()) << c.path;
      EXPECT_NE(why.find(c.reason_names), std::string::npos) << why;
    }
  }
}

TEST_F(SdlGameFolderTest, EnteringMakesItTheCurrentDirectory) {
  const auto before = std::filesystem::current_path();
  std::string why;
  ASSERT_TRUE(EnterGameFolder(dir / "game", &why)) << why;
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir / "game"));
  std::filesystem::current_path(before);
  EXPECT_FALSE(EnterGameFolder(dir / "missing", &why));
  EXPECT_NE(why.find("missing"), std::string::npos) << why;
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(SdlWindowTitle, NamesTheFolderInValidUtf8) {
  struct Case {
    std::string folder, title;
  };
  const std::string dash = "QVSEDIT \xE2\x80\x93 ";
  const Case cases[] = {
      {"/home/ann/games/quelvast", dash + "quelvast"},
      {"/home/ann/games/quelvast/", dash + "quelvast"},
      {"/", dash + "/"},
      {"/games/Galaxie \xC3\xA9t\xC3\xA9", dash + "Galaxie \xC3\xA9t\xC3\xA9"},
#ifndef _WIN32
      // Names are bytes here. A name in Latin-1, and an overlong form:
      // U+FFFD for each stray byte. (Windows names are UTF-16: no stray bytes.)
      {"/games/caf\xE9", dash + "caf\xEF\xBF\xBD"},
      {"/games/a\xC0\xAF", dash + "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"/games/\xED\xA0\x80", dash + "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
#endif
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowTitleFor(PathFromUtf8(c.folder)), c.title) << c.folder;
}

// The window's UTF-8 character set leaves the program's reading of typed
// numbers (case and digit tests on single bytes) exactly as in C.
TEST(SdlDesktopLocale, CharacterTestsOfEveryByteStayThoseOfC) {
  std::setlocale(LC_CTYPE, "C");
  int upper[256], digit[256], space[256];
  for (int c = 0; c < 256; ++c) {
    upper[c] = std::toupper(c);
    digit[c] = std::isdigit(c) != 0;
    space[c] = std::isspace(c) != 0;
  }
  UseUtf8CharacterSet();
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(std::toupper(c), upper[c]) << c;
    EXPECT_EQ(std::isdigit(c) != 0, digit[c] != 0) << c;
    EXPECT_EQ(std::isspace(c) != 0, space[c] != 0) << c;
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(AppIcon, AStarOnTheMapInWholePixelsAtEverySize) {
  const RgbImage small = IconImage(16);
  ASSERT_EQ(small.width, 16);
  ASSERT_EQ(small.height, 16);
  EXPECT_EQ(small.At(0, 0), PaletteRgb(4));  // the map's red frame
  EXPECT_EQ(small.At(15, 15), PaletteRgb(4));
  EXPECT_EQ(small.At(8, 8), PaletteRgb(14));   // the star's centre
  EXPECT_EQ(small.At(8, 5), PaletteRgb(14));   // its top corner
  EXPECT_EQ(small.At(8, 6), PaletteRgb(0));    // hollow inside
  EXPECT_EQ(small.At(13, 8), PaletteRgb(10));  // the selection circle
  for (int size : {32, 48, 64, 128, 256}) {
    const RgbImage big = IconImage(size);
    ASSERT_EQ(big.width, size);
    const int k = size / 16;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        ASSERT_EQ(big.At(x, y), small.At(x / k, y / k)) << size << " at " << x << "," << y;
  }
  EXPECT_TRUE(IconImage(20).pixels.empty());
  EXPECT_TRUE(IconImage(0).pixels.empty());
}

TEST(AppIcon, TheSvgDrawsTheSameSquares) {
  const RgbImage art = IconImage(16);
  const std::string svg = IconSvg();
  EXPECT_NE(svg.find("viewBox=\"0 0 16 16\""), std::string::npos);
  int coloured = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (art.At(x, y) == 0) continue;
      ++coloured;
      char square[96];
      std::snprintf(square, sizeof square,
                    "<rect x=\"%d\" y=\"%d\" width=\"1\" height=\"1\" fill=\"#%06X\"/>", x, y,
                    art.At(x, y));
      EXPECT_NE(svg.find(square), std::string::npos) << square;
    }
  }
  int rects = 0;
  for (std::size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1))
    ++rects;
  EXPECT_EQ(rects, coloured + 1);  // and the black ground
}

}  // namespace
}  // namespace qvs::test
