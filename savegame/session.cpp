/*
 * Runs an editing session from opening the save file to the final save. OpenEditingSession puts
 * the open file in program.galaxy, where it stays so that SaveGalaxy can patch the same file
 * later. Loading copies each star's name and fields from its record into the galaxy tables and
 * clears its change mark; saving goes the other way, for marked stars only. LoadGalaxy needs the
 * file open and the star count set before it runs.
 */
#include "savegame/session.h"

#include <algorithm>
#include <string>

#include "app/any_key.h"
#include "app/program_end.h"
#include "editor/editing_loop.h"
#include "editor/map_view.h"
#include "savegame/layout.h"
#include "screen/failure.h"
#include "screen/services.h"

namespace qvs {

namespace {

SaveFile& OpenFile(Program& program) {
  if (!program.galaxy.file) throw Failure("the save file is not open");
  return *program.galaxy.file;
}

// Strips zero bytes from the end only; one between other characters stays in the name.
std::string EmpireNameFrom(std::span<const std::uint8_t> field) {
  std::string name(field.begin(), field.end());
  while (!name.empty() && name.back() == '\0') name.pop_back();
  return name;
}

void ReadEmpireNames(SaveFile& file, NameTables& names) {
  for (int e = 1; e <= layout::kEmpireCount; ++e) {
    std::array<std::uint8_t, layout::kEmpireNameSize> field{};
    // A field cut off by the end of the file just gives a shorter name.
    const std::size_t got = file.ReadAt(layout::EmpireNameOffset(e), field);
    names.EmpireNames[static_cast<std::size_t>(e)] =
        EmpireNameFrom(std::span<const std::uint8_t>(field).first(got));
  }
}

// The terminator is kept as part of the name, so "Sol" loads as four characters and LayStar writes
// its zero back. A name that fills the field has none.
std::string StarNameFrom(const layout::StarRecordBuffer& buffer) {
  std::string name;
  for (int i = 0; i < layout::kNameSize; ++i) {
    name.push_back(static_cast<char>(buffer[static_cast<std::size_t>(i)]));
    if (buffer[static_cast<std::size_t>(i)] == 0) break;
  }
  return name;
}

// Overlays the edited values on a record already read from the file. Bytes past the name's length,
// and those outside the known fields, stay as they were.
void LayStar(const Galaxy& galaxy, int star, layout::StarRecordBuffer& buffer) {
  const std::string& name = galaxy.StarNames[static_cast<std::size_t>(star)];
  const std::size_t name_bytes = std::min<std::size_t>(name.size(), layout::kNameSize);
  std::copy_n(name.begin(), name_bytes, buffer.begin());
  for (int field = StarX; field <= Bases; ++field)
    layout::SetRecordWord(buffer, layout::FieldOffsets[field], galaxy.Star(field, star));
  // The record holds the planet size in further places, which must all carry the same value as the
  // field itself.
  for (int offset : layout::kPlanetSizeCopies)
    layout::WriteInt16(buffer, static_cast<std::size_t>(offset), galaxy.Star(PlanetSize, star));
}

}  // namespace

void StartEditingSession(Program& program) {
  OpenEditingSession(program);
  DrawMapView(program);
  RunEditingLoop(program);
}

void OpenEditingSession(Program& program) {
  Pc& pc = program.pc;
  ClearScreen(pc);
  SetGraphicsScreen(pc);
  SetTextPosition(pc, 15, 25);
  WriteText(pc, "Reading \"Continue\" game information.");

  // The galaxy owns the file, so the reference taken next is valid only until the pointer is
  // reset.
  program.galaxy.file = program.files.OpenSaveFile();
  SaveFile& file = *program.galaxy.file;
  if (file.Length() == 0) {
    file.Close();
    program.galaxy.file.reset();
    MissingFileExit(program);
  }

  std::array<std::uint8_t, 1> count{};
  ReadExactly(file, layout::kStarCount, count);
  // The tables hold 108 stars; a larger count loads (and saves) the first 108.
  program.galaxy.StarCount = std::min<int>(count[0], kMaxStars);

  ReadEmpireNames(file, program.names);

  program.map.MapMaxX = 0;
  program.map.MapMinX = 100;
  program.map.MapMaxY = 0;
  program.map.MapMinY = 100;

  LoadGalaxy(program);
}

void LoadGalaxy(Program& program) {
  Galaxy& galaxy = program.galaxy;
  SaveFile& file = OpenFile(program);
  // Clamped here as well, so the table indices stay in range whatever the count holds.
  const int stars = std::clamp(galaxy.StarCount, 0, kMaxStars);
  for (int s = 1; s <= stars; ++s) {
    layout::StarRecordBuffer buffer{};
    ReadExactly(file, layout::StarRecordOffset(s), buffer);
    galaxy.StarNames[static_cast<std::size_t>(s)] = StarNameFrom(buffer);
    // A star just loaded matches the file, so SaveGalaxy skips it until something sets the mark.
    galaxy.Star(StarChanged, s) = 0;
    for (int field = StarX; field <= Bases; ++field)
      galaxy.Star(field, s) = layout::RecordWord(buffer, layout::FieldOffsets[field]);
  }
}

void SaveGalaxy(Program& program) {
  Pc& pc = program.pc;
  Galaxy& galaxy = program.galaxy;
  ClearScreen(pc);
  SetTextPosition(pc, 15, 25);
  WriteText(pc, "Saving...");

  SaveFile& file = OpenFile(program);
  bool written = false;
  const int stars = std::clamp(galaxy.StarCount, 0, kMaxStars);
  for (int s = 1; s <= stars; ++s) {
    if (galaxy.Star(StarChanged, s) == 0) continue;
    layout::StarRecordBuffer buffer{};
    // Read afresh because the tables hold only part of a record; writing a buffer that began as
    // zeros would wipe the rest.
    ReadExactly(file, layout::StarRecordOffset(s), buffer);
    LayStar(galaxy, s, buffer);
    file.WriteAt(layout::StarRecordOffset(s), buffer);
    written = true;
  }
  // "Hit key to return to DOS." must mean the changes are on the disk.
  if (written) file.Flush();
  // The steps before this throw on failure, so the unsaved mark is cleared only after the writing,
  // flushing and closing have gone through.
  file.Close();
  galaxy.file.reset();
  pc.status.unsaved_changes = false;

  // Writing polls nothing, so dropping the waiting keys after the prompt is
  // the same as dropping them before it.
  SetTextPosition(pc, 20, 25);
  WriteText(pc, "Hit key to return to DOS.");
  WaitForAnyKey(pc);
  QuitProgram(program);
}

}  // namespace qvs
