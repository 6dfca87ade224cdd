/*
 * Checks the map from the bottom up: the arithmetic between galaxy coordinates and pixels, the
 * star symbol on a plain screen, then the whole view with its frames and help texts, both drawn
 * directly and inside scripted sessions. DrawMapView works out the scale from the stars and leaves
 * it in the MapScale it is given, so the tests can convert places with the same scale the stars
 * were drawn by. The star area runs from pixel 10,10 to 490,470, and expected positions follow
 * from its 480 pixels across and 460 down.
 */
#include "editor/map_view.h"

#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "editor/screen_layout.h"
#include "pc/font.h"
#include "hosts/images/png_file.h"

#include "editor_test_support.h"
#include "support/golden.h"
#include "support/map_geometry.h"
#include "support/points.h"

namespace qvs::test {
namespace {

using test::ScaleOfBounds;

// A pixel is 10 plus the distance from the map's minimum times the scale, with halves rounded to
// the even neighbour. Two scales keep the offset and the factor apart.
TEST(GalaxyToPixelTest, MapsTheGalaxyOntoTheStarArea) {
  struct Case {
    MapScale map;
    int x, y, px, py;
  };
  // 480 units over 480 pixels and 460 over 460 give a scale of exactly 1, so 260,240 lands at 10 +
  // 240 and 10 + 230, which is 250,240.
  const MapScale worked = ScaleOfBounds(20, 500, 10, 470);
  // Half a pixel a unit puts odd coordinates exactly between two pixels, which is what shows the
  // rounding rule.
  const MapScale half = ScaleOfBounds(0, 960, 0, 920);
  const Case cases[] = {
      {worked, 20, 10, 10, 10},     {worked, 500, 470, 490, 470},
      {worked, 260, 240, 250, 240}, {half, 1, 1, 10, 10},  // 10.5 goes to the even 10
      {half, 3, 3, 12, 12},                                // 11.5 goes to the even 12
      {half, 5, 0, 12, 10},                                // 12.5 goes to 12
      {half, 960, 920, 490, 470},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GalaxyToPixel(c.map, {c.x, c.y}), (PixelPoint{c.px, c.py}))
        << "galaxy " << c.x << "," << c.y << " scale " << c.map.ScaleX;
  }
}

// The corners must return the bounds exactly, even where the scale is no round number, as with 7
// units over 480 pixels, and where the bounds fill the whole 16-bit range.
TEST(PixelToGalaxyTest, TheStarAreaCornersGiveTheMapBounds) {
  const MapScale maps[] = {ScaleOfBounds(20, 500, 10, 470), ScaleOfBounds(0, 7, 0, 3),
                           ScaleOfBounds(-900, 1300, 37, 41),
                           ScaleOfBounds(-32768, 32767, -32768, 32767)};
  for (const MapScale& map : maps) {
    EXPECT_EQ(PixelToGalaxy(map, {10, 10}),
              (GalaxyPoint{static_cast<int>(map.MapMinX), static_cast<int>(map.MapMinY)}));
    EXPECT_EQ(PixelToGalaxy(map, {490, 470}),
              (GalaxyPoint{static_cast<int>(map.MapMaxX), static_cast<int>(map.MapMaxY)}));
  }
  // 0.5 galaxy units per pixel the other way round: pixel 11 is 2 units in.
  EXPECT_EQ(PixelToGalaxy(ScaleOfBounds(0, 960, 0, 920), {11, 12}), (GalaxyPoint{2, 4}));
}

// Results beyond 16 bits must stop at the nearest limit instead of wrapping round to the other
// side of the map.
TEST(CoordinateConversionTest, ExtremeInputsSaturateAtSixteenBits) {
  MapScale wide = ScaleOfBounds(-32768, 32767, -32768, 32767);
  EXPECT_EQ(GalaxyToPixel(wide, {-32768, 32767}), (PixelPoint{10, 470}));
  // One pixel is about 137 units here, so pixel 639, 149 pixels right of the star area, would give
  // a value above 53000. In the same way row 0 lies some 1400 units below the lowest coordinate.
  EXPECT_EQ(PixelToGalaxy(wide, {kScreenWidth - 1, 0}).x, 32767);
  EXPECT_EQ(PixelToGalaxy(wide, {0, 0}).y, -32768);

  MapScale steep = ScaleOfBounds(0, 1, 0, 1);  // 480 pixels a unit
  EXPECT_EQ(GalaxyToPixel(steep, {32767, -32768}), (PixelPoint{32767, -32768}));
  // Scales no real map would give still have to yield a pixel. Neither coordinate is 0, because
  // zero times infinity would be NaN and have no side to stop at.
  MapScale absurd = steep;
  absurd.ScaleX = std::numeric_limits<float>::max();
  absurd.ScaleY = std::numeric_limits<float>::infinity();
  EXPECT_EQ(GalaxyToPixel(absurd, {30000, -30000}), (PixelPoint{32767, -32768}));
}

using Pixels = std::set<std::pair<int, int>>;

// Twelve pixels form a diamond whose points lie three steps from the centre, counted across plus
// down, and the thirteenth is the centre. The ring between stays untouched.
Pixels SymbolPixels(int px, int py) {
  return {{px, py - 3},     {px + 1, py - 2}, {px + 2, py - 1}, {px + 3, py},     {px + 2, py + 1},
          {px + 1, py + 2}, {px, py + 3},     {px - 1, py + 2}, {px - 2, py + 1}, {px - 3, py},
          {px - 2, py - 1}, {px - 1, py - 2}, {px, py}};
}

class StarSymbolTest : public EditorTest {};

// The whole screen is compared, so a stray pixel far from the symbol fails as surely as a missing
// one. The box of colour 0 wipes the symbol of the round before.
TEST_F(StarSymbolTest, SetsExactlyThirteenPixels) {
  for (int colour : {14, 4, 9, 15}) {
    FillBox(pc, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 0);
    DrawStarSymbol(pc, {100, 200}, colour);
    Pixels want = SymbolPixels(100, 200);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        ASSERT_EQ(pc.graphics.Get(x, y), want.count({x, y}) ? colour : 0)
            << "pixel " << x << "," << y << " colour " << colour;
  }
}

// Moving a star depends on this: colour 0 has to remove the symbol without blanking its
// surroundings. The background is 5 so that erased pixels can be told from untouched ones,
// including those inside the diamond.
TEST_F(StarSymbolTest, ColourZeroErasesOnlyThoseThirteen) {
  FillBox(pc, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 5);
  DrawStarSymbol(pc, {321, 77}, 13);
  DrawStarSymbol(pc, {321, 77}, 0);
  Pixels erased = SymbolPixels(321, 77);
  for (int y = 60; y < 95; ++y)
    for (int x = 300; x < 340; ++x)
      ASSERT_EQ(pc.graphics.Get(x, y), erased.count({x, y}) ? 0 : 5) << x << "," << y;
}

class MapViewTest : public EditorTest {};

// The minimum starts at 100 and the maximum at 0, and the stars only push them outward. The corner
// stars give a scale of 1; the second galaxy shows the starting minimum surviving when all stars
// lie beyond it.
TEST_F(MapViewTest, FixesTheScaleFromTheStarsAndTheStartingBounds) {
  for (auto s : CornerStars()) AddStar(s);
  DrawMapView(pc, session.map, session.galaxy, names);
  EXPECT_FLOAT_EQ(session.map.ScaleX, 1);
  EXPECT_FLOAT_EQ(session.map.ScaleY, 1);

  // Horizontally the map runs from 100 to 390, so x 150 is drawn at 10 + 50 * 480 / 290 = 92.76,
  // rounded to 93. Vertically it runs from 100 to 330 at 2 pixels a unit, so y 300 is drawn at 10
  // + 400.
  EditingSession far;
  far.galaxy.StarCount = 2;
  far.galaxy.Star(StarField::StarX, 1) = 150, far.galaxy.Star(StarField::StarY, 1) = 300;
  far.galaxy.Star(StarField::StarX, 2) = 390, far.galaxy.Star(StarField::StarY, 2) = 330;
  DrawMapView(pc, far.map, far.galaxy, names);
  // Every x of 100 or more: MapMinX stays 100, an empty strip on the left.
  EXPECT_EQ(far.map.MapMinX, 100);
  EXPECT_EQ(far.map.MapMaxX, 390);
  EXPECT_EQ(far.map.MapMinY, 100);
  EXPECT_FLOAT_EQ(far.map.ScaleX, 480.0f / 290);
  const PixelPoint drawn = GalaxyToPixel(far.map, {150, 300});
  EXPECT_EQ(drawn, (PixelPoint{93, 410}));  // 92.76 and 410
  EXPECT_EQ(pc.graphics.Get(drawn.x, drawn.y), 14);
}

// Without the widening the scale would divide by zero. With both stars at x 50 the map runs from
// 49 to 51, which is 240 pixels a unit, and x 50 is drawn at 10 + 240 = 250.
TEST_F(MapViewTest, ZeroSpanIsWidenedOneUnitEachWaySoTheLineLiesAcrossTheMiddle) {
  struct Case {
    int x1, y1, x2, y2;
    PixelPoint first, second;  // where the two stars are drawn
  };
  // Every star sharing one x (or y) between 0 and 100 leaves no span.
  const Case cases[] = {
      {50, 0, 50, 300, {250, 10}, {250, 470}},
      {0, 30, 400, 30, {10, 240}, {490, 240}},
      {100, 100, 100, 100, {250, 240}, {250, 240}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    EditingSession p;
    p.galaxy.StarCount = 2;
    p.galaxy.Star(StarField::StarX, 1) = static_cast<std::int16_t>(c.x1);
    p.galaxy.Star(StarField::StarY, 1) = static_cast<std::int16_t>(c.y1);
    p.galaxy.Star(StarField::StarX, 2) = static_cast<std::int16_t>(c.x2);
    p.galaxy.Star(StarField::StarY, 2) = static_cast<std::int16_t>(c.y2);
    ASSERT_NO_THROW(DrawMapView(pc, p.map, p.galaxy, names));
    EXPECT_EQ(GalaxyToPixel(p.map, p.galaxy.Place(1)), c.first);
    EXPECT_EQ(GalaxyToPixel(p.map, p.galaxy.Place(2)), c.second);
    // Every pixel of the star area still reads back into the map's bounds.
    for (PixelPoint corner : {PixelPoint{10, 10}, PixelPoint{490, 470}}) {
      // The trip to galaxy units and back shows that the widened map is usable in both directions,
      // as a click needs the reverse conversion.
      const PixelPoint back = GalaxyToPixel(p.map, PixelToGalaxy(p.map, corner));
      EXPECT_EQ(back, corner);
    }
  }
  // The starting bounds alone give this star a span: x runs from 100 to 150 and y from -20 to 0,
  // so nothing has to be widened.
  EditingSession single;
  single.galaxy.StarCount = 1;
  single.galaxy.Star(StarField::StarX, 1) = 150, single.galaxy.Star(StarField::StarY, 1) = -20;
  DrawMapView(pc, single.map, single.galaxy, names);
  EXPECT_EQ(single.map.MapMinX, 100) << "one star outside 0 to 100 spans as before";
  EXPECT_EQ(single.map.MapMaxY, 0);
}

// Indices 0 to 6 have their listed colours, while -1 and 32767 lie outside and are drawn in 15,
// the colour of index 6. The stars stand 30 apart so that no symbol covers another.
TEST_F(MapViewTest, DrawsEachStarInItsPaletteColourLaterOnTop) {
  for (auto s : CornerStars()) AddStar(s);
  struct Case {
    int x, y, colour_index, seen;
  };
  const Case cases[] = {{100, 100, 0, 14}, {130, 100, 1, 4},   {160, 100, 2, 2},
                        {190, 100, 3, 7},  {220, 100, 4, 9},   {250, 100, 5, 13},
                        {280, 100, 6, 15}, {310, 100, -1, 15}, {340, 100, 32767, 15}};
  for (const Case& c : cases) {
    StarSpec s;
    s.x = c.x, s.y = c.y, s.colour = c.colour_index;
    AddStar(s);
  }
  StarSpec under, over;
  // Two units apart, the diamonds cross at 401,298 and 401,302 only. Those pixels must carry 9,
  // the colour of the star added last.
  under.x = 400, under.y = 300, under.colour = 1;
  over.x = 402, over.y = 300, over.colour = 4;  // shares two pixels with the one before
  AddStar(under);
  AddStar(over);
  DrawMapView(pc, session.map, session.galaxy, names);
  for (const Case& c : cases)
    for (auto [x, y] : SymbolPixels(c.x, c.y))
      EXPECT_EQ(pc.graphics.Get(x, y), c.seen) << "colour index " << c.colour_index;
  EXPECT_EQ(pc.graphics.Get(402, 300), 9) << "the later star's centre";
  EXPECT_EQ(pc.graphics.Get(400, 297), 4) << "a pixel only the earlier star sets";
  EXPECT_EQ(pc.graphics.Get(401, 298), 9) << "shared pixels show the later star";
  EXPECT_EQ(pc.graphics.Get(401, 302), 9);
  EXPECT_EQ(pc.graphics.Get(10, 10), 14);
  EXPECT_EQ(pc.graphics.Get(490, 470), 14);
}

// The black column keeps the map's right frame and the panel's left frame apart, so a box drawn
// one pixel too wide would show here.
TEST_F(MapViewTest, FramesHelpBoxAndTheBlackColumnBetween) {
  for (auto s : CornerStars()) AddStar(s);
  DrawMapView(pc, session.map, session.galaxy, names);
  const int right = kScreenWidth - 1, bottom = kScreenHeight - 1;
  for (int y = 0; y <= bottom; ++y) {
    EXPECT_EQ(pc.graphics.Get(0, y), kFrameColour);
    EXPECT_EQ(pc.graphics.Get(kMapFrameRight, y), kFrameColour);
    EXPECT_EQ(pc.graphics.Get(kMapFrameRight + 1, y), 0)
        << "the column between stays black, y " << y;
    EXPECT_EQ(pc.graphics.Get(kPanelFrameLeft, y), kFrameColour);
  }
  for (int x = 0; x <= kMapFrameRight; ++x) EXPECT_EQ(pc.graphics.Get(x, bottom), kFrameColour);
  for (int x = kPanelFrameLeft; x <= right; ++x) EXPECT_EQ(pc.graphics.Get(x, 0), kFrameColour);
  // With no star selected yet, this part of the panel has to be blank.
  for (int y = kInfoAreaTop; y <= kInfoAreaBottom; ++y)
    for (int x = kPanelInteriorLeft; x <= kPanelInteriorRight; ++x)
      ASSERT_EQ(pc.graphics.Get(x, y), 0) << "information area";
  EXPECT_EQ(pc.graphics.Get(right, 200), kFrameColour) << "the panel frame's right edge";
  // The box below row 20; column 64 holds no text.
  for (int y = kHelpBoxTop; y <= kHelpBoxBottom; ++y)
    EXPECT_EQ(pc.graphics.Get(505, y), kHelpBoxColour);
  for (int x = kPanelInteriorLeft; x <= kPanelInteriorRight; ++x)
    EXPECT_EQ(pc.graphics.Get(x, kHelpBoxBottom), kHelpBoxColour);
}

// Text is combined with the box's colour 1 by exclusive or, so 7 shows as 6, 14 as 15 and 15 as
// 14. Pixels outside the letters keep the 1, and both kinds are checked against the font's own
// bits.
TEST_F(MapViewTest, HelpTextsShowInTheirExclusiveOrColours) {
  for (auto s : CornerStars()) AddStar(s);
  DrawMapView(pc, session.map, session.galaxy, names);
  struct Case {
    const char* text;
    int row, col, seen;
  };
  const Case cases[] = {
      {"Quelvast", 21, 65, 6},          {"Editor v2.0", 22, 67, 6},
      {"by Halvek", 23, 65, 6},         {"Click on item", 24, 65, 15},
      {"to edit. Move a", 25, 65, 15},  {"star with right", 26, 65, 15},
      {"mouse button.", 27, 65, 15},    {"Type Q to quit.", 28, 65, 14},
      {"S - save & quit.", 29, 65, 14},
  };
  for (const Case& c : cases) {
    std::string_view text = c.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const Glyph& g = Cp437Font()[static_cast<std::uint8_t>(text[i])];
      // Rows and columns count from 1 and a cell is 8 by 16 pixels, so row 21, column 65 begins at
      // pixel 512,320.
      int x0 = (c.col - 1 + static_cast<int>(i)) * 8, y0 = (c.row - 1) * 16;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          if (x0 + x == kScreenWidth - 1) continue;  // the frame's edge under the last column
          // The highest bit of a glyph row is its leftmost pixel.
          bool ink = (g[y] >> (7 - x)) & 1;
          ASSERT_EQ(pc.graphics.Get(x0 + x, y0 + y), ink ? c.seen : 1)
              << c.text << " character " << i;
        }
    }
  }
  auto rows = Rows();
  EXPECT_EQ(PanelText(rows, 22), "  Editor v2.0");
  // The full stop is the sixteenth character and stands in column 80, where the panel frame's edge
  // runs through its cell, so only fifteen are compared.
  EXPECT_EQ(PanelText(rows, 29).substr(0, 15), "S - save & quit");
}

class MapViewSessionTest : public SessionTest {};

// Runs the path from file to screen in one go, with a star clicked, to catch faults in how the
// parts are put together that the pixel checks above would miss.
TEST_F(MapViewSessionTest, WholeSessionScreenMatchesItsPicture) {
  WriteGalaxy(PictureGalaxy());
  auto image = Picture(Click(330, 150));
  ASSERT_TRUE(image);
  EXPECT_TRUE(test::MatchesGolden(*image, "editing_session"));
}

// The span of 65535 does not fit in a signed 16-bit number, so the scale and the click's star
// search must be computed in something wider.
TEST_F(MapViewSessionTest, CoordinatesAtTheExtremesOfSixteenBitsStayUsable) {
  StarSpec a, b, c;
  a.x = -32768, a.y = -32768, a.name = "Low";
  b.x = 32767, b.y = 32767, b.name = "High";
  c.x = 32767, c.y = -32768, c.name = "Edge";
  WriteGalaxy({a, b, c});
  // The star at the greatest x and least y belongs in the upper right corner of the star area, at
  // pixel 490,10.
  RunResult shown = Session(Click(490, 10));
  EXPECT_EQ(PanelText(ScreenRowsOf(shown.graphics), 2), "Edge");
  EXPECT_EQ(shown.graphics.Get(490, 10), 14);

  // Lifts the first star from the upper left corner and puts it down in the middle of the map.
  Session(Click(10, 10, "right") + Click(250, 240) + "type S\nkey Enter\n");
  MapScale map = ScaleOfBounds(-32768, 32767, -32768, 32767);
  const GalaxyPoint placed = PixelToGalaxy(map, {250, 240});
  SaveImage saved = Saved();
  EXPECT_EQ((GalaxyPoint{saved.StarFieldValue(1, StarField::StarX),
                         saved.StarFieldValue(1, StarField::StarY)}),
            placed);
  // One pixel spans about 137 units, so the stored place is only one of many under that pixel, but
  // it must be drawn where the click was.
  EXPECT_EQ(GalaxyToPixel(map, placed), (PixelPoint{250, 240}));
}

}  // namespace
}  // namespace qvs::test
