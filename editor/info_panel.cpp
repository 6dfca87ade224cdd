#include "editor/info_panel.h"

#include <span>
#include <string_view>

#include "screen/services.h"

namespace qvs {

namespace {

constexpr int kLastColumn = 80;

struct PanelRowLayout {
  const char* label;
  // Table the value names; empty for rows that show a number.
  std::span<const std::string> (*table)(const NameTables&);
  int index_offset;  // EmpireNames is indexed by Owner + 1
};

std::span<const std::string> NoTable(const NameTables&) { return {}; }
std::span<const std::string> ColoursOf(const NameTables& n) { return n.StarColourNames; }
std::span<const std::string> TypesOf(const NameTables& n) { return n.PlanetTypeNames; }
std::span<const std::string> EnvironmentsOf(const NameTables& n) { return n.EnvironmentNames; }
std::span<const std::string> MineralsOf(const NameTables& n) { return n.MineralNames; }
std::span<const std::string> EmpiresOf(const NameTables& n) { return n.EmpireNames; }

// Indexed by row - 3.
constexpr PanelRowLayout kRows[] = {
    {"Star:", ColoursOf, 0},  {"Size:", NoTable, 0},      {"Type:", TypesOf, 0},
    {" Env:", EnvironmentsOf, 0}, {" Min:", MineralsOf, 0}, {" Emp:", EmpiresOf, 1},
    {"Pop.:", NoTable, 0},  {" Ind:", NoTable, 0},      {"Shld:", NoTable, 0},
    {"Base:", NoTable, 0},
};

std::string NumberText(int value) { return NumberToText(value) + " "; }

}  // namespace

void ClearInfoArea(Pc& pc) { FillBox(pc, 503, 1, 638, 319, 0); }

std::string PanelValueText(const NameTables& names, int row, int value) {
  const PanelRowLayout& layout = kRows[row - 3];
  std::span<const std::string> table = layout.table(names);
  if (table.empty()) return NumberText(value);
  int index = value + layout.index_offset;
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
    std::string_view label = kRows[row - 3].label;
    std::string value = PanelValueText(program.names, row, galaxy.Star(row, star));
    // A long empire name is cut at the right edge of the screen.
    std::size_t room = kLastColumn - (kPanelColumn + label.size()) + 1;
    if (value.size() > room) value.resize(room);
    SetTextPosition(pc, row, kPanelColumn);
    WriteText(pc, label);
    WriteText(pc, value);
    EndLine(pc);
  }
}

}  // namespace qvs
