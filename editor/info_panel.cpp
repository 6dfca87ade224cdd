#include "editor/info_panel.h"

#include <span>
#include <string_view>

#include "screen/services.h"

namespace qvs {

namespace {

// The last column, 80, holds the panel frame's right edge (x = 639); text
// stops short of it so the frame survives a long empire name.
constexpr int kLastColumn = kGraphicsCols - 1;

// Indexed by row - 3; row r shows field r.
constexpr const char* kLabels[] = {
    "Star:", "Size:", "Type:", " Env:", " Min:", " Emp:", "Pop.:", " Ind:", "Shld:", "Base:"};

std::string NumberText(int value) { return NumberToText(value) + " "; }

}  // namespace

std::span<const std::string> NamesOfField(const NameTables& names, int field) {
  switch (static_cast<StarField>(field)) {
    case StarField::StarColour:
      return names.StarColourNames;
    case StarField::PlanetType:
      return names.PlanetTypeNames;
    case StarField::Environment:
      return names.EnvironmentNames;
    case StarField::Minerals:
      return names.MineralNames;
    case StarField::Owner:
      return names.EmpireNames;
    default:
      return {};
  }
}

void ClearInfoArea(Pc& pc) {
  FillBox(pc, kPanelInteriorLeft, kInfoAreaTop, kPanelInteriorRight, kInfoAreaBottom, 0);
}

std::string PanelValueText(const NameTables& names, int row, int value) {
  std::span<const std::string> table = NamesOfField(names, row);
  if (table.empty()) return NumberText(value);
  int index = row == FieldNumber(StarField::Owner) ? value + 1 : value;
  if (index < 0 || index >= static_cast<int>(table.size())) return NumberText(value);
  return table[index];
}

void WriteInfoPanel(Pc& pc, const NameTables& names, const Galaxy& galaxy, int star) {
  ClearInfoArea(pc);
  SetTextPosition(pc, kFirstItemRow, kPanelColumn);
  WriteText(pc, galaxy.StarNames[star]);
  EndLine(pc);
  for (int row = 3; row <= kLastItemRow; ++row) {
    std::string_view label = kLabels[row - 3];
    std::string value = PanelValueText(names, row, galaxy.Star(row, star));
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
