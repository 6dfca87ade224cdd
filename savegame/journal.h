#pragma once
// The journal of a save: before the first byte is patched into SAVE7.GAM,
// SAVE7.JNL beside it gets the whole file as it was and every patch about
// to be written, and is synced; it is removed once the patched file is
// synced. A journal found at a start is a save cut off by a crash or a
// failure, and the file is put back as it was before that save.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "savegame/file_layer.h"

namespace qvs {

inline constexpr std::string_view kJournalFileName = "SAVE7.JNL";

// Bytes written over the file at a position.
struct Patch {
  std::int64_t pos = 0;
  std::vector<std::uint8_t> bytes;
  bool operator==(const Patch&) const = default;
};

struct Journal {
  std::vector<std::uint8_t> before;  // every byte of the file before the save
  std::vector<Patch> patches;        // what the save writes, in order
  bool operator==(const Journal&) const = default;
};

std::vector<std::uint8_t> EncodeJournal(const Journal& journal);
// Nothing when the bytes are no whole journal: one cut off while it was
// being written, before anything was patched.
std::optional<Journal> DecodeJournal(std::span<const std::uint8_t> bytes);

// Run at the start, before anything else: finds a journal in the folder and
// settles it. Returns what was done, for standard error, or nothing when
// there was no journal. Throws Failure when the file cannot be put back,
// or when it was written by someone else after the save was cut off (then
// nothing is restored and the journal stays).
std::optional<std::string> RecoverInterruptedSave(FileLayer& files);

}  // namespace qvs
