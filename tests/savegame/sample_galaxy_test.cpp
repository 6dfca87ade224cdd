/*
 * Checks the generated sample save by loading it into an editing session and judging the result.
 * The fixture writes the bytes to a temporary folder and opens the session there, so the galaxy
 * under test has passed through a real file. One test compares two generated copies; the other
 * walks the stars for ranges, unique names and spacing, then reads the reserve from the file.
 */
#include "savegame/sample_galaxy.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editing_session.h"
#include "savegame/galaxy_io.h"
#include "savegame/save_image.h"

#include "savegame_fixture.h"

namespace qvs::test {
namespace {

class SampleGalaxyTest : public test::LoggedSessionTest {
 protected:
  void SetUp() override {
    SaveImage image(0);
    image.bytes() = MakeSampleSaveFile();
    // The file has to be on disk before the session opens, since the session's file layer works on
    // this same folder.
    image.WriteTo(dir.path());
    OpenEditingSession(pc, files, names, session);
  }
  const Galaxy& galaxy() const { return session.galaxy; }
};

TEST_F(SampleGalaxyTest, IsTheSameFileEveryTimeAndLongEnough) {
  const auto bytes = MakeSampleSaveFile();
  EXPECT_EQ(bytes, MakeSampleSaveFile());
  EXPECT_GE(bytes.size(), static_cast<std::size_t>(layout::kMinimumFileSize));
}

TEST_F(SampleGalaxyTest, LoadsAsAPlausibleGalaxy) {
  ASSERT_EQ(galaxy().StarCount, kSampleStarCount);
  std::set<std::string> names;
  int unowned = 0, full_length_names = 0;
  std::set<int> owners;
  int min_x = 1 << 20, max_x = -(1 << 20), min_y = 1 << 20, max_y = -(1 << 20);
  for (int s = 1; s <= galaxy().StarCount; ++s) {
    SCOPED_TRACE(s);
    const std::string& name = galaxy().StarNames[static_cast<std::size_t>(s)];
    ASSERT_FALSE(name.empty());
    // The size includes the closing NUL, so such a name has 2 to 10 bytes before it; a name
    // without one fills all 11.
    if (name.back() == '\0') {
      EXPECT_LE(name.size(), 11u);
      EXPECT_GE(name.size(), 3u);
    } else {
      EXPECT_EQ(name.size(), 11u);
      ++full_length_names;
    }
    EXPECT_TRUE(names.insert(name).second) << "names are unique";

    EXPECT_GE(galaxy().Star(StarField::StarColour, s), 0);
    EXPECT_LE(galaxy().Star(StarField::StarColour, s), 5);
    EXPECT_GE(galaxy().Star(StarField::PlanetType, s), 0);
    EXPECT_LE(galaxy().Star(StarField::PlanetType, s), 13);
    EXPECT_GE(galaxy().Star(StarField::Environment, s), 0);
    EXPECT_LE(galaxy().Star(StarField::Environment, s), 3);
    EXPECT_GE(galaxy().Star(StarField::Minerals, s), 0);
    EXPECT_LE(galaxy().Star(StarField::Minerals, s), 6);
    EXPECT_GE(galaxy().Star(StarField::PlanetSize, s), 0);
    EXPECT_LE(galaxy().Star(StarField::PlanetSize, s), 200);
    const int owner = galaxy().Star(StarField::Owner, s);
    ASSERT_GE(owner, -1);
    ASSERT_LE(owner, 5);
    // Owners run from 0 to 5 and -1 means none; the population has to agree, zero without an owner
    // and above zero with one.
    if (owner < 0) {
      ++unowned;
      EXPECT_EQ(galaxy().Star(StarField::Population, s), 0);
    } else {
      owners.insert(owner);
      EXPECT_GT(galaxy().Star(StarField::Population, s), 0);
    }
    EXPECT_LE(galaxy().Star(StarField::Population, s), galaxy().Star(StarField::PlanetSize, s));
    for (StarField field : {StarField::Factories, StarField::Shields, StarField::Bases}) {
      EXPECT_GE(galaxy().Star(field, s), 0);
      EXPECT_LE(galaxy().Star(field, s), 900);
    }
    const int x = galaxy().Star(StarField::StarX, s), y = galaxy().Star(StarField::StarY, s);
    min_x = std::min(min_x, x), max_x = std::max(max_x, x);
    min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    // Compares with earlier stars only, so each pair is checked once. The distance is across plus
    // down: 10 and 5 apart makes 15 and just passes.
    for (int t = 1; t < s; ++t)
      EXPECT_GE(std::abs(x - galaxy().Star(StarField::StarX, t)) +
                    std::abs(y - galaxy().Star(StarField::StarY, t)),
                15)
          << "star " << t;
  }
  EXPECT_EQ(owners.size(), 6u) << "every empire holds a star";
  EXPECT_GE(unowned, kSampleStarCount / 2);
  EXPECT_GE(full_length_names, 1);
  EXPECT_GE(max_x - min_x, 300);
  EXPECT_GE(max_y - min_y, 300);

  for (int e = 1; e <= 6; ++e) {
    // The local set called names hides the fixture's tables, hence this->. Empires count from 1
    // here, while the Owner field counts from 0.
    const auto& name = this->names.EmpireNames[static_cast<std::size_t>(e)];
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find('\0'), std::string::npos);
  }
  EXPECT_GE(SaveImage::FromFile(dir / "SAVE7.GAM").Reserve(), 1000);
}

}  // namespace
}  // namespace qvs::test
