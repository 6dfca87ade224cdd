#include "savegame/journal.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "savegame/guarded_write.h"
#include "os/signal_hold.h"
#include "base/ends.h"

namespace qvs {

namespace {

constexpr std::string_view kMagic = "QVSEDIT JOURNAL 1\n";

void PutNumber(std::vector<std::uint8_t>& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// FNV-1a: enough to tell a journal cut off part way from a whole one.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Number(std::uint64_t& value) {
    if (bytes_.size() - at_ < 8) return false;
    value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(bytes_[at_ + i]) << (8 * i);
    at_ += 8;
    return true;
  }
  bool Bytes(std::uint64_t count, std::vector<std::uint8_t>& out) {
    if (bytes_.size() - at_ < count) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
    at_ += count;
    return true;
  }
  std::size_t At() const { return at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

enum class FileState { AsBefore, AsSaved, CutOff, WrittenSince, PatchesPastEnd };

// Whether `now` is the file before the save, after it, somewhere in between
// (each patched byte old or new), or something no part of the save made.
FileState StateOf(const std::vector<std::uint8_t>& now, const Journal& journal) {
  std::vector<std::uint8_t> saved = journal.before;
  std::vector<bool> patched(saved.size(), false);
  for (const Patch& p : journal.patches) {
    // A save only ever patches inside the file: such a journal is no save's.
    if (p.pos < 0 || static_cast<std::uint64_t>(p.pos) > saved.size() ||
        p.bytes.size() > saved.size() - static_cast<std::size_t>(p.pos))
      return FileState::PatchesPastEnd;
    for (std::size_t i = 0; i < p.bytes.size(); ++i) {
      saved[static_cast<std::size_t>(p.pos) + i] = p.bytes[i];
      patched[static_cast<std::size_t>(p.pos) + i] = true;
    }
  }
  if (now == journal.before) return FileState::AsBefore;
  if (now.size() != journal.before.size()) return FileState::WrittenSince;
  if (now == saved) return FileState::AsSaved;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] == journal.before[i]) continue;
    if (!patched[i] || now[i] != saved[i]) return FileState::WrittenSince;
  }
  return FileState::CutOff;
}

std::uint64_t NumberAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
  return value;
}

// The journal stays; the start ends with the reason.
[[noreturn]] void KeptDamaged(const std::string& name, const std::string& why) {
  const std::string journal(kJournalFileName), backup(kBackupFileName);
  throw Failure(journal + " is damaged (" + why + "); the state of " + name +
                " is unknown, nothing restored: " + backup +
                " holds the galaxy from before the last save made with a backup, " + journal +
                " is kept as it is; check the game, then remove " + journal + " to go on");
}

// Every way out but a removal leaves the journal, unlocked, for the next start.
struct JournalLetGo {
  FileLayer& files;
  ~JournalLetGo() { files.LetGoOfJournal(); }
};

// The file's bytes and its name on the disk before the journal goes, so a
// power cut after the removal finds what the note says.
void SettleAndRemove(SaveFile& file, FileLayer& files, const std::string& done) {
  file.Flush();
  file.FlushFolder();
  file.Close();
  try {
    files.RemoveJournal();
  } catch (const Failure& failure) {
    throw Failure(done + ", but " + failure.what() + "; remove " + std::string(kJournalFileName) +
                  " by hand before saving again");
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeJournal(const Journal& journal) {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  PutNumber(out, journal.before.size());
  out.insert(out.end(), journal.before.begin(), journal.before.end());
  PutNumber(out, journal.patches.size());
  for (const Patch& p : journal.patches) {
    PutNumber(out, static_cast<std::uint64_t>(p.pos));
    PutNumber(out, p.bytes.size());
    out.insert(out.end(), p.bytes.begin(), p.bytes.end());
  }
  PutNumber(out, Checksum(out));
  return out;
}

DecodedJournal ReadJournalBytes(std::span<const std::uint8_t> bytes) {
  DecodedJournal decoded;
  // Shorter than the heading: cut off, unless what is there differs from it.
  if (bytes.size() < kMagic.size())
    return {std::equal(bytes.begin(), bytes.end(), kMagic.begin()) ? JournalBytes::Unfinished
                                                                   : JournalBytes::Damaged,
            {}};
  // Every journal begins so, however early it was cut off.
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return {JournalBytes::Damaged, {}};
  // The lengths it gives for itself: shorter than they say, it was cut off
  // while written; of that length or longer, it must pass its check.
  std::size_t at = kMagic.size();
  auto skip_number = [&](std::uint64_t& value) {
    if (bytes.size() - at < 8) return false;
    value = NumberAt(bytes, at);
    at += 8;
    return true;
  };
  auto skip_bytes = [&](std::uint64_t count) {
    if (bytes.size() - at < count) return false;
    at += static_cast<std::size_t>(count);
    return true;
  };
  std::uint64_t size = 0, count = 0, checksum = 0;
  bool laid_out = skip_number(size) && skip_bytes(size) && skip_number(count);
  for (std::uint64_t k = 0; laid_out && k < count; ++k) {
    std::uint64_t pos = 0, length = 0;
    laid_out = skip_number(pos) && skip_number(length) && skip_bytes(length);
  }
  const std::size_t body_end = at;
  laid_out = laid_out && skip_number(checksum);
  if (!laid_out) return {JournalBytes::Unfinished, {}};
  if (at != bytes.size() || checksum != Checksum(bytes.first(body_end)))
    return {JournalBytes::Damaged, {}};

  Reader in(bytes.first(body_end).subspan(kMagic.size()));
  decoded.kind = JournalBytes::Whole;
  in.Number(size);
  in.Bytes(size, decoded.journal.before);
  in.Number(count);
  for (std::uint64_t k = 0; k < count; ++k) {
    Patch p;
    std::uint64_t pos = 0, length = 0;
    in.Number(pos);
    in.Number(length);
    in.Bytes(length, p.bytes);
    p.pos = static_cast<std::int64_t>(pos);
    decoded.journal.patches.push_back(std::move(p));
  }
  return decoded;
}

std::optional<Journal> DecodeJournal(std::span<const std::uint8_t> bytes) {
  DecodedJournal decoded = ReadJournalBytes(bytes);
  if (decoded.kind != JournalBytes::Whole) return std::nullopt;
  return std::move(decoded.journal);
}

std::uint64_t JournalCap(std::uint64_t file_size) {
  // Heading, the file, the patches' bytes and at most one position and
  // length per four bytes of them, the checksum; and room to spare.
  return kMagic.size() + 8 + file_size + 8 + file_size + file_size / 4 * 16 + 8 + 4096;
}

std::string JournalInTheWay(JournalLook look, const std::string& file_name) {
  const std::string journal(kJournalFileName);
  switch (look) {
    case JournalLook::HeldByASave:
      return "another QVSEDIT is saving this galaxy (" + journal +
             " is its journal); nothing written";
    case JournalLook::DanglingLink:
      return journal +
             ": a symbolic link to a file that does not exist, where a save writes its journal; "
             "remove it to save; nothing written";
    case JournalLook::Left:
    case JournalLook::None:
      break;
  }
  return journal + ": a save of " + file_name +
         " was cut off and is not put back yet; nothing written (start QVSEDIT again to settle it)";
}

std::optional<std::string> RecoverInterruptedSave(FileLayer& files) {
  const std::string journal_name(kJournalFileName);
  switch (files.LockJournal()) {
    case JournalLook::None:
    case JournalLook::HeldByASave:  // its save is running: not ours to settle
      return std::nullopt;
    case JournalLook::DanglingLink:
      return journal_name +
             ": a symbolic link to a file that does not exist; no save can be made until it is "
             "removed";
    case JournalLook::Left:
      break;
  }
  JournalLetGo let_go{files};
  std::unique_ptr<SaveFile> file = files.OpenSaveFile();
  if (!file)
    throw Failure(files.MissingName() + " is gone; " + journal_name +
                  " holds the galaxy from before a save that was cut off; nothing restored");
  const std::string name = file->Name();
  const std::int64_t length = file->Length();
  const std::optional<std::vector<std::uint8_t>> raw =
      files.ReadJournal(JournalCap(static_cast<std::uint64_t>(std::max<std::int64_t>(length, 0))));
  if (!raw) KeptDamaged(name, "longer than any journal of " + name);
  const DecodedJournal decoded = ReadJournalBytes(*raw);
  switch (decoded.kind) {
    case JournalBytes::Unfinished:
      // Cut off while it was written: the save had not patched anything.
      SettleAndRemove(*file, files, journal_name + " was an unfinished journal");
      return journal_name + ": an unfinished journal of a save that wrote nothing; removed";
    case JournalBytes::Damaged:
      KeptDamaged(name, "it fails its check");
    case JournalBytes::Whole:
      break;
  }
  const Journal& journal = decoded.journal;
  switch (StateOf(TakeSnapshot(*file).bytes, journal)) {
    case FileState::AsBefore:
      SettleAndRemove(*file, files, name + " is as it was before a save that was cut off");
      return name + ": a save was cut off before it wrote anything; the file is as it was";
    case FileState::AsSaved:
      SettleAndRemove(*file, files, name + " is whole, as saved by a save that was cut off");
      return name + ": a save was cut off after its last write; the file is whole, as saved";
    case FileState::PatchesPastEnd:
      KeptDamaged(name, "its writes reach past the end of " + name);
    case FileState::WrittenSince:
      throw Failure(name + " was written since a save was cut off; nothing restored (" +
                    journal_name + " holds the galaxy from before that save; remove it to go on)");
    case FileState::CutOff:
      break;
  }
  const std::string restored =
      name + " restored to the galaxy from before a save that was cut off (from " + journal_name +
      ")";
  {
    // Put back whole, or the journal stays for the next start.
    SignalHold hold;
    file->WriteAt(0, journal.before);
    SettleAndRemove(*file, files, restored);
  }
  return restored;
}

}  // namespace qvs
