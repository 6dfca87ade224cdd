#pragma once
// The fixed names the editor shows, indexed by StarTable field values.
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
