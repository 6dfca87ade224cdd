/*
 * Checks what FillNameTables puts in each slot of the name tables and the star palette, by
 * comparing whole tables with literal lists.
 */
#include "savegame/name_tables.h"

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

// Vectors of different lengths are unequal, so an expected list must name each slot, the empty
// ones included: 16 entries for the 14 planet types.
template <std::size_t N>
std::vector<std::string> AsVector(const std::array<std::string, N>& table) {
  return {table.begin(), table.end()};
}

// Slots past the names must be empty, so such a field value shows nothing.
TEST(NameTables, HoldTheNamesInTheirSlots) {
  NameTables names;
  FillNameTables(names);
  EXPECT_EQ(AsVector(names.StarColourNames),
            (std::vector<std::string>{"Yellow", "Red", "Green", "White", "Blue", "Purple"}));
  EXPECT_EQ(names.StarPalette, (std::array<int, 6>{14, 4, 2, 7, 9, 13}));
  EXPECT_EQ(AsVector(names.PlanetTypeNames),
            (std::vector<std::string>{"No Planets", "Radiated", "Toxic", "Inferno", "Dead",
                                      "Tundra", "Barren", "Minimal", "Desert", "Steppe", "Arid",
                                      "Ocean", "Jungle", "Terran", "", ""}));
  // A name's position is the value it stands for, so reordering a list would relabel stored
  // values: 0 is Hostile, 3 is Gaia.
  EXPECT_EQ(AsVector(names.EnvironmentNames),
            (std::vector<std::string>{"Hostile", "Normal", "Fertile", "Gaia", "", "", ""}));
  EXPECT_EQ(AsVector(names.MineralNames),
            (std::vector<std::string>{"Ultra Poor", "Poor", "Regular", "Artifacts", "Rich",
                                      "Ultra Rich", "Tarrow", "", ""}));
  // Filling sets slot 0 alone; the other six are still empty afterwards.
  EXPECT_EQ(AsVector(names.EmpireNames),
            (std::vector<std::string>{"None", "", "", "", "", "", ""}));
}

}  // namespace
}  // namespace qvs::test
