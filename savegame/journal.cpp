#include "savegame/journal.h"

#include <algorithm>
#include <cstring>

#include "base/ends.h"
#include "savegame/guarded_write.h"
#include "os/signal_hold.h"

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

enum class FileState { AsBefore, AsSaved, CutOff, WrittenSince };

// Whether `now` is the file before the save, after it, somewhere in between
// (each patched byte old or new), or something no part of the save made.
FileState StateOf(const std::vector<std::uint8_t>& now, const Journal& journal) {
  if (now == journal.before) return FileState::AsBefore;
  if (now.size() != journal.before.size()) return FileState::WrittenSince;
  std::vector<std::uint8_t> saved = journal.before;
  std::vector<bool> patched(now.size(), false);
  for (const Patch& p : journal.patches) {
    if (p.pos < 0 || static_cast<std::size_t>(p.pos) + p.bytes.size() > saved.size())
      return FileState::WrittenSince;
    for (std::size_t i = 0; i < p.bytes.size(); ++i) {
      saved[static_cast<std::size_t>(p.pos) + i] = p.bytes[i];
      patched[static_cast<std::size_t>(p.pos) + i] = true;
    }
  }
  if (now == saved) return FileState::AsSaved;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] == journal.before[i]) continue;
    if (!patched[i] || now[i] != saved[i]) return FileState::WrittenSince;
  }
  return FileState::CutOff;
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

std::optional<Journal> DecodeJournal(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kMagic.size() + 8 || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
    return std::nullopt;
  const auto body = bytes.first(bytes.size() - 8);
  std::uint64_t sum = 0;
  for (int i = 0; i < 8; ++i) sum |= static_cast<std::uint64_t>(bytes[body.size() + i]) << (8 * i);
  if (sum != Checksum(body)) return std::nullopt;

  Reader in(body.subspan(kMagic.size()));
  Journal journal;
  std::uint64_t size = 0, count = 0;
  if (!in.Number(size) || !in.Bytes(size, journal.before) || !in.Number(count)) return std::nullopt;
  for (std::uint64_t k = 0; k < count; ++k) {
    Patch p;
    std::uint64_t pos = 0, length = 0;
    if (!in.Number(pos) || !in.Number(length) || !in.Bytes(length, p.bytes)) return std::nullopt;
    p.pos = static_cast<std::int64_t>(pos);
    journal.patches.push_back(std::move(p));
  }
  if (in.At() != body.size() - kMagic.size()) return std::nullopt;
  return journal;
}

std::optional<std::string> RecoverInterruptedSave(FileLayer& files) {
  const std::optional<std::vector<std::uint8_t>> raw = files.ReadJournal();
  if (!raw) return std::nullopt;
  const std::string journal_name(kJournalFileName);
  const std::optional<Journal> journal = DecodeJournal(*raw);
  if (!journal) {
    // Cut off while it was written: the save had not patched anything.
    files.RemoveJournal();
    return journal_name + ": an unfinished journal of a save that wrote nothing; removed";
  }
  std::unique_ptr<SaveFile> file = files.OpenSaveFile();
  if (!file)
    throw Failure(files.MissingName() + " is gone; " + journal_name +
                  " holds the galaxy from before a save that was cut off; nothing restored");
  const std::string name = file->Name();
  switch (StateOf(TakeSnapshot(*file).bytes, *journal)) {
    case FileState::AsBefore:
      file->Close();
      files.RemoveJournal();
      return name + ": a save was cut off before it wrote anything; the file is as it was";
    case FileState::AsSaved:
      file->Close();
      files.RemoveJournal();
      return name + ": a save was cut off after its last write; the file is whole, as saved";
    case FileState::WrittenSince:
      throw Failure(name + " was written since a save was cut off; nothing restored (" +
                    journal_name + " holds the galaxy from before that save; remove it to go on)");
    case FileState::CutOff:
      break;
  }
  {
    // Put back whole, or the journal stays for the next start.
    SignalHold hold;
    file->WriteAt(0, journal->before);
    file->Flush();
    file->Close();
    files.RemoveJournal();
  }
  return name + " restored to the galaxy from before a save that was cut off (from " +
         journal_name + ")";
}

}  // namespace qvs
