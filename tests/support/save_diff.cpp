/*
 * Compares two save images byte by byte and describes the first difference the caller did not
 * allow, and reads and writes whole files. UnexpectedChange asks MayDiffer about a differing byte;
 * MayDiffer turns the file position into a star number and a record offset, and leaves the offset
 * to SaveWritesRecordOffset. The file functions throw on failure, while a difference is returned
 * as text.
 */
#include "support/save_diff.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "savegame/galaxy.h"
#include "savegame/layout.h"

namespace qvs::test {

bool SaveWritesRecordOffset(int offset) {
  if (offset >= 0 && offset < layout::kNameSize) return true;
  for (int field = kFirstStoredField; field <= kLastStoredField; ++field) {
    // A field takes two bytes, so both its offset and the next one count.
    const int at = layout::FieldRecordOffset(field);
    if (offset == at || offset == at + 1) return true;
  }
  for (int at : layout::kPlanetSizeCopies)
    if (offset == at || offset == at + 1) return true;
  return false;
}

namespace {

bool MayDiffer(std::int64_t pos, const AllowedChanges& allowed) {
  if (allowed.reserve && pos >= layout::kPlanetaryReserve && pos < layout::kPlanetaryReserve + 4)
    return true;
  // Stars count from 1: the first byte after one whole record is star 2, offset 0.
  const int star = static_cast<int>(pos / layout::kStarRecordSize) + 1;
  const int offset = static_cast<int>(pos % layout::kStarRecordSize);
  // Bytes past the star table are refused even with any_star; the reserve was dealt with above.
  if (star > kMaxStars) return false;
  if (!allowed.any_star && allowed.stars.count(star) == 0) return false;
  return SaveWritesRecordOffset(offset);
}

}  // namespace

std::optional<std::string> UnexpectedChange(const std::vector<std::uint8_t>& before,
                                            const std::vector<std::uint8_t>& after,
                                            const AllowedChanges& allowed) {
  // Lengths are settled first because the loop indexes after by before's size.
  if (before.size() != after.size())
    return "the file's length changed from " + std::to_string(before.size()) + " to " +
           std::to_string(after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i] || MayDiffer(static_cast<std::int64_t>(i), allowed)) continue;
    const auto pos = static_cast<std::int64_t>(i);
    return "byte " + std::to_string(i) + " (star " +
           std::to_string(pos / layout::kStarRecordSize + 1) + ", record offset " +
           std::to_string(pos % layout::kStarRecordSize) + ") changed from " +
           std::to_string(before[i]) + " to " + std::to_string(after[i]);
  }
  return std::nullopt;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  // Opened at its end, so that tellg gives the length.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path);
  // In one read, not byte by byte: the fuzzers read a whole save file per run.
  const std::streamoff size = in.tellg();
  if (size < 0) throw std::runtime_error("cannot read " + path);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    throw std::runtime_error("cannot read " + path);
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream failed, so this one check catches them too; left to
  // the destructor, a failed flush would go unnoticed.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace qvs::test
