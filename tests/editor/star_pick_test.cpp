/*
 * Checks which star a mouse click on the galaxy map selects. The click tests build the galaxy and
 * the map scale from one list of points, so pixels and stars agree, then ask StarForClick for a
 * star number. One compares the answer with FindStarNear pixel by pixel; the other works through
 * repeated and right clicks on two neighbouring stars.
 */
#include "editor/star_pick.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "editor/map_view.h"
#include "editor/screen_layout.h"

#include "support/map_geometry.h"

namespace qvs::test {
namespace {

// Stars over a square `span` units wide, two of them in its corners.
std::vector<GalaxyPoint> Square(int span, int count) {
  // Seeding with the span gives the same stars on every run, so a failing pixel can be found
  // again.
  std::mt19937 random(static_cast<std::uint32_t>(span));
  std::vector<GalaxyPoint> points = {{0, 0}, {span, span}};
  while (static_cast<int>(points.size()) < count) {
    points.push_back({static_cast<int>(random() % static_cast<std::uint32_t>(span + 1)),
                      static_cast<int>(random() % static_cast<std::uint32_t>(span + 1))});
  }
  return points;
}

TEST(StarPickTest, TheWindowCoversEveryPixelUpToAbout3360UnitsAcrossAnd3220Down) {
  EXPECT_TRUE(PickWindowCoversEveryPixel(ScaleOfBounds(0, 3359, 0, 3219)));
  // The other axis stays at 100 here and in the next check, so only the axis past its limit can
  // turn the answer.
  EXPECT_FALSE(PickWindowCoversEveryPixel(ScaleOfBounds(0, 3361, 0, 100)));
  EXPECT_FALSE(PickWindowCoversEveryPixel(ScaleOfBounds(0, 100, 0, 3221)));
  EXPECT_FALSE(PickWindowCoversEveryPixel(ScaleOfBounds(-32768, 32767, -32768, 32767)));
}

// Where the window reaches every star's pixel, the first click on every
// pixel of the map selects what the window alone selects.
TEST(StarPickTest, WhereTheWindowCoversEveryPixelAFirstClickIsTheWindowsPick) {
  // Square uses one span for both axes, so the tighter limit, the one downwards, bounds the
  // largest span.
  for (int span : {60, 480, 2000, 3219}) {
    SCOPED_TRACE(span);
    const std::vector<GalaxyPoint> points = Square(span, 100);
    const Galaxy galaxy = GalaxyOf(points);
    const MapScale map = ScaleOfStars(points);
    ASSERT_TRUE(PickWindowCoversEveryPixel(map));
    for (int y = kStarAreaTop; y <= kStarAreaBottom; ++y) {
      for (int x = kStarAreaLeft; x <= kStarAreaRight; ++x) {
        const int window = FindStarNear(galaxy, PixelToGalaxy(map, {x, y}));
        ASSERT_EQ(StarForClick(map, galaxy, {x, y}, -1, false), window) << x << "," << y;
      }
    }
  }
}

TEST(StarPickTest, AClickAgainGoesRoundTheStarsItReachesAndARightClickKeepsTheSelection) {
  // Stars count from 1 in this order: the neighbours at x 200 and 201 are 3 and 4, and (300, 300)
  // is 5.
  const std::vector<GalaxyPoint> points = {
      {10, 10}, {490, 470}, {200, 200}, {201, 200}, {300, 300}};
  const Galaxy galaxy = GalaxyOf(points);
  const MapScale map = ScaleOfStars(points);
  const PixelPoint spot{200, 200};
  EXPECT_EQ(StarForClick(map, galaxy, spot, -1, false), 3);
  EXPECT_EQ(StarForClick(map, galaxy, spot, 5, false), 3) << "another star selected";
  EXPECT_EQ(StarForClick(map, galaxy, spot, 3, false), 4);
  EXPECT_EQ(StarForClick(map, galaxy, spot, 4, false), 3);
  EXPECT_EQ(StarForClick(map, galaxy, spot, 4, true), 4) << "the selected one is picked up";
  EXPECT_EQ(StarForClick(map, galaxy, spot, 5, true), 3);
  // With no star in reach, the call hands back the selection it was given, even -1.
  EXPECT_EQ(StarForClick(map, galaxy, {250, 250}, 5, false), 5) << "nothing there";
  EXPECT_EQ(StarForClick(map, galaxy, {250, 250}, -1, true), -1);
}

}  // namespace
}  // namespace qvs::test
