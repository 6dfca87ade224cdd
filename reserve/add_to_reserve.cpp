#include "reserve/add_to_reserve.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <string>

#include "savegame/layout.h"
#include "savegame/missing_file.h"
#include "base/ends.h"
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

std::string FormatTotal(double total) {
  if (std::isnan(total)) return "NaN";
  if (std::isinf(total)) return total > 0 ? "+infinity" : "-infinity";
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", total);
  return text;
}

// Checked before anything is written, so a total that does not fit leaves
// the file with its old amount. A NaN fails the comparisons too.
std::int32_t CheckedTotal(const SaveFile& file, double total) {
  if (!(total >= std::numeric_limits<std::int32_t>::min() &&
        total <= std::numeric_limits<std::int32_t>::max())) {
    throw Failure(file.Name() + ": a planetary reserve of " + FormatTotal(total) +
                  " BC is outside -2147483648 to 2147483647; nothing written");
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
  std::int32_t total = CheckedTotal(*file, RoundHalfEven(current + TextToNumber(entry)));

  // Nothing can stop it half way. A total that changes no byte writes
  // nothing, so a pass that adds nothing leaves the file and its backup.
  {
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
