#include "editor/entry_editors.h"

#include <cmath>

#include "editor/info_panel.h"
#include "editor/pointer.h"
#include "editor/selection.h"
#include "screen/procedures.h"
#include "screen/services.h"

namespace qvs {

namespace {

constexpr int kNameRow = 2, kOwnerRow = 8;
constexpr int kNumberBlankColumn = 70, kNumberEntryColumn = 71;
constexpr std::size_t kLongestName = 10;

void WriteBlanks(Pc& pc, int row, int col, int count) {
  SetTextPosition(pc, row, col);
  WriteText(pc, std::string(count, ' '));
}

void RunNumberEntry(Program& program) {
  const int row = program.loop.PanelRow;
  const int star = program.loop.SelectedStar;
  Galaxy& galaxy = program.galaxy;
  if (!NumberEntryOpens(row, galaxy.Star(Owner, star))) {
    ShowPointer(program);
    return;
  }
  WriteBlanks(program.pc, row, kNumberBlankColumn, 9);
  std::string text;
  ReadEntry(program.pc, text, row, kNumberEntryColumn);
  ShowPointer(program);
  if (text.empty()) return;
  auto value = NumberEntryValue(row, TextToNumber(text), galaxy.Star(PlanetSize, star));
  if (value) galaxy.Star(row, star) = *value;
}

void RunStarNameEntry(Program& program) {
  WriteBlanks(program.pc, kNameRow, kPanelColumn, 12);
  std::string text;
  ReadEntry(program.pc, text, kNameRow, kPanelColumn);
  ShowPointer(program);
  if (auto name = StarNameEntryValue(text)) program.galaxy.StarNames[program.loop.SelectedStar] = *name;
}

}  // namespace

bool NumberEntryOpens(int row, int owner) {
  switch (row) {
    case Population: return owner == 0;
    case Factories: case Shields: case Bases: return owner >= 0;
    default: return true;
  }
}

std::optional<std::int16_t> NumberEntryValue(int row, double v, int planet_size) {
  switch (row) {
    case PlanetSize:
      if (v == 0) return std::nullopt;
      if (v > 200) v = 200;
      break;
    case Population:
      if (v == 0) return std::nullopt;
      if (v > planet_size) v = planet_size;
      break;
    default:
      if (v > 900) return std::nullopt;
      break;
  }
  double rounded = RoundHalfEven(v);
  // No lower limit applies, so a value below the field's range (or one
  // that is not a number at all) is refused like the others.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

std::optional<std::string> StarNameEntryValue(const std::string& typed) {
  if (typed.empty() || typed.size() > kLongestName) return std::nullopt;
  return typed + '\0';
}

void RunEntryEditor(Program& program) {
  switch (program.loop.PanelRow) {
    case kNameRow: RunStarNameEntry(program); break;
    case kOwnerRow: ShowPointer(program); break;  // shown, never changed
    default: RunNumberEntry(program); break;
  }
  LeavePanelEditor(program);
}

}  // namespace qvs
