#pragma once
// The names the editor shows for StarTable values. All are fixed but the
// empires', which each save file brings along.
#include <array>
#include <string>

namespace qvs {

struct NameTables {
  std::array<std::string, 6> StarColourNames;
  std::array<int, 6> StarPalette{};
  std::array<std::string, 16> PlanetTypeNames;
  std::array<std::string, 7> EnvironmentNames;
  std::array<std::string, 9> MineralNames;
  std::array<std::string, 7> EmpireNames;  // indexed by Owner + 1
};

void FillNameTables(NameTables& names);

}  // namespace qvs
