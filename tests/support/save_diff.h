#pragma once
// What a run of the program may change in a save file, as one check shared
// by the property tests and the fuzz targets: the file keeps its length,
// and only the bytes a save (or the reserve tool) writes may differ.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qvs::test {

struct AllowedChanges {
  // Stars whose record head a save may have rewritten: the name bytes, the
  // twelve fields and the two copies of PlanetSize at offsets 28 and 30.
  std::set<int> stars;
  bool any_star = false;  // every star up to the table's 108 may differ
  bool reserve = false;   // bytes 29716 to 29719
};

// Nullopt when `after` differs from `before` only where allowed; otherwise
// a description of the first byte that must not have changed.
std::optional<std::string> UnexpectedChange(const std::vector<std::uint8_t>& before,
                                            const std::vector<std::uint8_t>& after,
                                            const AllowedChanges& allowed);

// True for the offsets within a star record that a save writes.
bool SaveWritesRecordOffset(int offset);

std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace qvs::test
