#include "reserve/add_to_reserve.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "savegame/layout.h"
#include "savegame/missing_file.h"
#include "screen/services.h"

namespace qvs {

namespace {

// Longer entries are not refused but count as nothing.
constexpr std::size_t kMaxEntryLength = 7;

std::int32_t ReadReserve(SaveFile& file) {
  std::array<std::uint8_t, 4> bytes{};
  ReadExactly(file, layout::kPlanetaryReserve, bytes);
  std::uint32_t value =
      bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  return static_cast<std::int32_t>(value);
}

Patch ReserveWrite(std::int32_t amount) {
  auto value = static_cast<std::uint32_t>(amount);
  return {layout::kPlanetaryReserve,
          {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
           static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)}};
}

// A total outside the reserve's 32 bits (an exponent makes one: 1E10) is
// refused as an amount the tool cannot add; a NaN fails the comparisons too.
std::optional<std::int32_t> FittingTotal(double total) {
  if (!(total >= std::numeric_limits<std::int32_t>::min() &&
        total <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(total);
}

}  // namespace

void AddToReserve(Pc& pc, FileLayer& files, const WritePolicy& writes) {
  std::unique_ptr<SaveFile> file = OpenExistingSaveFile(files);
  const FileSnapshot as_read = TakeSnapshot(*file);
  std::int32_t current = ReadReserve(*file);

  ClearScreen(pc);
  SetTextPosition(pc, 5, 20);
  WriteText(pc, "Current cash in Planetary Reserve:");
  WriteNumber(pc, current);

  SetTextPosition(pc, 10, 20);
  std::string entry = ReadLine(pc, "Amount to add (less than a million): ");
  if (entry.size() > kMaxEntryLength) entry = "0";
  const std::optional<std::int32_t> fitting =
      FittingTotal(RoundHalfEven(current + TextToNumber(entry)));
  const std::int32_t total = fitting.value_or(current);

  // Nothing can stop it half way. A refused total leaves the file as it
  // is, and a total that changes no byte writes nothing, so a pass that
  // adds nothing leaves the file and its backup.
  if (fitting) {
    GuardedWrite guard(*file, as_read, writes);
    if (guard.Write({ReserveWrite(total)})) pc.status.file_saved = true;
  }
  file->Close();

  SetTextPosition(pc, 15, 20);
  WriteText(pc, "Total Reserves now are: ");
  WriteNumber(pc, total);
  WriteText(pc, "BC.");
  // Keys typed meanwhile stay in the buffer for the last prompt.
  Pause(pc, 2);
  SetTextPosition(pc, 20, 20);
  ReadLine(pc, "Please type ENTER key.");
}

}  // namespace qvs
