#pragma once
// The journal of a save: before the first byte is patched into SAVE7.GAM,
// SAVE7.JNL beside it gets the whole file as it was and every patch about
// to be written, and is synced; it is removed once the patched file is
// synced. The save owns it through a lock from before the backup until
// its removal, so a journal whose lock nobody holds was left by a save cut
// off by a crash or a failure, and the file is put back as it was before
// that save; one whose lock is held belongs to a save still running.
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

// What a journal's bytes turn out to be.
enum class JournalBytes {
  Whole,
  // Cut off while it was written (shorter than its own lengths say): the
  // save had patched nothing yet.
  Unfinished,
  // Of its full length, or past it, yet failing its check: something
  // other than the save changed it, and what it holds cannot be trusted.
  Damaged,
};
struct DecodedJournal {
  JournalBytes kind = JournalBytes::Damaged;
  Journal journal;  // when Whole
};
DecodedJournal ReadJournalBytes(std::span<const std::uint8_t> bytes);
// The journal when the bytes are one whole; nothing otherwise.
std::optional<Journal> DecodeJournal(std::span<const std::uint8_t> bytes);

// The longest journal a save of a file of `file_size` bytes writes: its
// patches never overlap, each is at least four bytes and lies inside the
// file. A longer one is read no further: it cannot be this file's.
std::uint64_t JournalCap(std::uint64_t file_size);

// Why a save may not make its journal: what is at its name (anything but
// JournalLook::None), for a failure ending in "nothing written".
std::string JournalInTheWay(JournalLook look, const std::string& file_name);

// Run at the start, before anything else, and whenever another folder is
// taken up: finds a journal in the folder and settles it. Returns what was
// done, for standard error, or nothing when there was no journal or its
// save is still running (then it is left alone). Every branch that removes
// the journal first makes SAVE7.GAM and its folder durable. Throws Failure
// when the file cannot be put back, was written by someone else after the
// save was cut off, or the journal is damaged; the journal then stays, and
// saves are refused while it does.
std::optional<std::string> RecoverInterruptedSave(FileLayer& files);

}  // namespace qvs
