#include "editor/info_panel.h"

#include <span>
#include <string_view>

#include "screen/services.h"

namespace qvs {

namespace {

// Column 80 holds the panel frame's right edge (x = 639); text stops short
// of it so the frame survives a long empire name.
constexpr int kLastColumn = 79;

// Indexed by row - 3; row r shows field r.
constexpr const char* kLabels[] = {"Star:", "Size:", "Type:", " Env:", " Min:",
                                   " Emp:", "Pop.:", " Ind:", "Shld:", "Base:"};

std::string NumberText(int value) { return NumberToText(value) + " "; }

}  // namespace

std::span<const std::string> NamesOfField(const NameTables& names, int field) {
  switch (field) {
    case StarColour: return names.StarColourNames;
    case PlanetType: return names.PlanetTypeNames;
    case Environment: return names.EnvironmentNames;
    case Minerals: return names.MineralNames;
    case Owner: return names.EmpireNames;
    default: return {};
  }
}

void ClearInfoArea(Pc& pc) { FillBox(pc, 503, 1, 638, 319, 0); }

std::string PanelValueText(const NameTables& names, int row, int value) {
  std::span<const std::string> table = NamesOfField(names, row);
  if (table.empty()) return NumberText(value);
  int index = row == Owner ? value + 1 : value;
  if (index < 0 || index >= static_cast<int>(table.size())) return NumberText(value);
  return table[index];
}

void WriteInfoPanel(Program& program, int star) {
  Pc& pc = program.pc;
  const Galaxy& galaxy = program.galaxy;
  ClearInfoArea(pc);
  SetTextPosition(pc, kFirstItemRow, kPanelColumn);
  WriteText(pc, galaxy.StarNames[star]);
  EndLine(pc);
  for (int row = 3; row <= kLastItemRow; ++row) {
    std::string_view label = kLabels[row - 3];
    std::string value = PanelValueText(program.names, row, galaxy.Star(row, star));
    // A long empire name is cut before the frame's right edge.
    std::size_t room = kLastColumn - (kPanelColumn + label.size()) + 1;
    if (value.size() > room) value.resize(room);
    SetTextPosition(pc, row, kPanelColumn);
    WriteText(pc, label);
    WriteText(pc, value);
    EndLine(pc);
  }
}

}  // namespace qvs
