/*
 * Moves star records and empire names between the save file and the tables in memory. Loading
 * splits each record into a name and the columns of StarTable; saving lays the marked stars over
 * their bytes in the snapshot and hands the resulting patches to GuardedWrite in one call.
 * LoadGalaxy and WriteChangedStars take their range from galaxy.StarCount, so it must be set
 * before either runs. Saving leaves the StarChanged marks as they are.
 */
#include "savegame/galaxy_io.h"

#include <algorithm>
#include <array>
#include <string>

#include "savegame/layout.h"
#include "base/ends.h"

namespace qvs {

namespace {

std::string EmpireNameFrom(std::span<const std::uint8_t> field) {
  std::string name(field.begin(), field.end());
  while (!name.empty() && name.back() == '\0') name.pop_back();
  return name;
}

std::string StarNameFrom(const layout::StarRecordBuffer& buffer) {
  std::string name;
  // The terminator is kept and ends the name; a field without one gives all kNameSize bytes.
  // EmpireNameFrom differs: it strips the zeros at the end.
  for (int i = 0; i < layout::kNameSize; ++i) {
    name.push_back(static_cast<char>(buffer[static_cast<std::size_t>(i)]));
    if (buffer[static_cast<std::size_t>(i)] == 0) break;
  }
  return name;
}

void LayStar(const Galaxy& galaxy, int star, layout::StarRecordBuffer& buffer) {
  const std::string& name = galaxy.StarNames[static_cast<std::size_t>(star)];
  // A longer name is cut to the field. A shorter one leaves the bytes behind it as the record had
  // them, so an unedited name changes nothing.
  const std::size_t name_bytes = std::min<std::size_t>(name.size(), layout::kNameSize);
  std::copy_n(name.begin(), name_bytes, buffer.begin());
  for (int field = kFirstStoredField; field <= kLastStoredField; ++field)
    layout::SetRecordWord(buffer, layout::FieldOffsets[field], galaxy.Star(field, star));
  // The record holds the planet size in further places, which loading does not read; they are
  // rewritten here to agree with the edited value.
  for (int offset : layout::kPlanetSizeCopies)
    layout::WriteInt16(buffer, static_cast<std::size_t>(offset),
                       galaxy.Star(StarField::PlanetSize, star));
}

// Keeps star numbers inside the tables: -1 gives 0 and no star is visited, 200 gives 108.
int LoadedStars(const Galaxy& galaxy) { return std::clamp(galaxy.StarCount, 0, kMaxStars); }

}  // namespace

int ReadStarCount(SaveFile& file) {
  std::array<std::uint8_t, 1> count{};
  ReadExactly(file, layout::kStarCount, count);
  // A larger count loads (and saves) the first kMaxStars.
  return std::min<int>(count[0], kMaxStars);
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

void LoadGalaxy(SaveFile& file, Galaxy& galaxy) {
  const int stars = LoadedStars(galaxy);
  for (int s = 1; s <= stars; ++s) {
    layout::StarRecordBuffer buffer{};
    // A short record throws here, with the stars before it already loaded.
    ReadExactly(file, layout::StarRecordOffset(s), buffer);
    galaxy.StarNames[static_cast<std::size_t>(s)] = StarNameFrom(buffer);
    galaxy.Star(StarField::StarChanged, s) = 0;
    for (int field = kFirstStoredField; field <= kLastStoredField; ++field)
      galaxy.Star(field, s) = layout::RecordWord(buffer, layout::FieldOffsets[field]);
  }
}

bool WriteChangedStars(SaveFile& file, const FileSnapshot& as_read, const Galaxy& galaxy,
                       const WritePolicy& policy) {
  const int stars = LoadedStars(galaxy);
  std::vector<Patch> patches;
  for (int s = 1; s <= stars; ++s) {
    if (galaxy.Star(StarField::StarChanged, s) == 0) continue;
    // From the bytes the galaxy was loaded from, which the write checks
    // the file still holds.
    layout::StarRecordBuffer buffer{};
    const auto at = static_cast<std::size_t>(layout::StarRecordOffset(s));
    if (as_read.bytes.size() < at + buffer.size())
      throw Failure(file.Name() + ": " + std::to_string(as_read.bytes.size()) +
                    " bytes, too short for a saved game");
    std::copy_n(as_read.bytes.begin() + static_cast<std::ptrdiff_t>(at), buffer.size(),
                buffer.begin());
    LayStar(galaxy, s, buffer);
    patches.push_back({layout::StarRecordOffset(s), {buffer.begin(), buffer.end()}});
  }
  // Returning before the guard exists means no backup or journal is made.
  if (patches.empty()) return false;
  // Write can still return false: a star marked but holding its old values gives a patch equal to
  // the snapshot. The guard's destructor then lets go of the journal.
  GuardedWrite guard(file, as_read, policy);
  return guard.Write(patches);
}

}  // namespace qvs
