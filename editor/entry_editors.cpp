/*
 * Reads a typed name or number on its panel row, checks it and stores it in the galaxy. The row
 * number is also the field number, so one routine serves all the numeric rows. The checks are
 * separate functions that touch neither screen nor galaxy, and a refused entry leaves the old
 * value. Each path shows the pointer again before the common exit.
 */
#include "editor/entry_editors.h"

#include <cmath>

#include "editor/info_panel.h"
#include "editor/pointer.h"
#include "editor/screen_layout.h"
#include "editor/selection.h"
#include "screen/procedures.h"
#include "screen/services.h"

namespace qvs {

namespace {

constexpr int kNameRow = kFirstItemRow, kOwnerRow = FieldNumber(StarField::Owner);
constexpr int kNumberBlankColumn = 70, kNumberEntryColumn = 71;
constexpr std::size_t kLongestName = 10;

void WriteBlanks(Pc& pc, int row, int col, int count) {
  SetTextPosition(pc, row, col);
  WriteText(pc, std::string(count, ' '));
}

void RunNumberEntry(Pc& pc, Galaxy& galaxy, int row, int star) {
  if (!NumberEntryOpens(row, galaxy.Star(StarField::Owner, star))) {
    ShowPointer(pc);
    return;
  }
  // Nine blanks cover columns 70 to 78, clear of the frame in column 80.
  WriteBlanks(pc, row, kNumberBlankColumn, 9);
  std::string text;
  ReadEntry(pc, text, row, kNumberEntryColumn);
  ShowPointer(pc);
  // Leaving the entry empty must not count as typing 0, which factories, shields and bases would
  // accept.
  if (text.empty()) return;
  auto value = NumberEntryValue(row, TextToNumber(text), galaxy.Star(StarField::PlanetSize, star));
  if (value) galaxy.Star(row, star) = *value;
}

void RunStarNameEntry(Pc& pc, Galaxy& galaxy, int star) {
  WriteBlanks(pc, kNameRow, kPanelColumn, 12);
  std::string text;
  ReadEntry(pc, text, kNameRow, kPanelColumn);
  ShowPointer(pc);
  if (auto name = StarNameEntryValue(text)) galaxy.StarNames[star] = *name;
}

}  // namespace

// With owner -1 only the planet size opens; owner 0 opens every number row, and a higher owner all
// but population.
bool NumberEntryOpens(int row, int owner) {
  switch (static_cast<StarField>(row)) {
    case StarField::Population:
      return owner == 0;
    case StarField::Factories:
    case StarField::Shields:
    case StarField::Bases:
      return owner >= 0;
    default:
      return true;
  }
}

std::optional<std::int16_t> NumberEntryValue(int row, double v, int planet_size) {
  // A negative count means nothing to the game: refused like an entry
  // above the field's maximum, so the old value stays.
  if (v < 0) return std::nullopt;
  switch (static_cast<StarField>(row)) {
    case StarField::PlanetSize:
      if (v == 0) return std::nullopt;
      if (v > 200) v = 200;
      break;
    case StarField::Population:
      if (v == 0) return std::nullopt;
      // Too large a population is lowered, not refused: 120 typed on a planet of size 80 stores
      // 80.
      if (v > planet_size) v = planet_size;
      // A planet size read from the file may itself be negative.
      if (v < 0) return std::nullopt;
      break;
    default:
      // Here the limit refuses instead of capping: 900 is stored, 901 keeps the old value.
      if (v > 900) return std::nullopt;
      break;
  }
  // A half goes to the even neighbour: 2.5 stores 2 and 3.5 stores 4.
  double rounded = RoundHalfEven(v);
  // Not a number at all is refused like the others.
  if (!(rounded >= 0.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

std::optional<std::string> StarNameEntryValue(const std::string& typed) {
  // A name over ten characters is refused whole, not cut; with its zero, the longest stored is
  // eleven bytes.
  if (typed.empty() || typed.size() > kLongestName) return std::nullopt;
  return typed + '\0';
}

void RunEntryEditor(Pc& pc, Galaxy& galaxy, int row, int star) {
  switch (row) {
    case kNameRow:
      RunStarNameEntry(pc, galaxy, star);
      break;
    case kOwnerRow:
      ShowPointer(pc);
      break;  // shown, never changed
    default:
      RunNumberEntry(pc, galaxy, row, star);
      break;
  }
  LeavePanelEditor(pc);
}

}  // namespace qvs
