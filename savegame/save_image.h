#pragma once
// A save file built in memory, byte by byte, for tests and the sample
// galaxy: the caller sets the values the program reads and writes the
// whole image out as SAVE7.GAM.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "savegame/galaxy.h"
#include "savegame/layout.h"

namespace qvs {

class SaveImage {
 public:
  // Every byte starts as `filler`.
  explicit SaveImage(std::size_t size = layout::kMinimumFileSize, std::uint8_t filler = 0);
  // Every byte starts as a pseudo-random value from `seed`.
  static SaveImage RandomFiller(std::uint32_t seed, std::size_t size = layout::kMinimumFileSize);
  // The image exactly as it lies in a file.
  static SaveImage FromFile(const std::filesystem::path& file);

  std::vector<std::uint8_t>& bytes() { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // Setters throw std::out_of_range when the bytes fall outside the image.
  void SetStarCount(std::uint8_t count);
  // Puts these bytes (at most 11) at the start of the star's name field and
  // leaves the rest of the field as it was; include a '\0' to end the name.
  void SetStarName(int star, std::string_view name_bytes);
  void SetStarField(int star, StarField field, std::int16_t value);
  // Puts these bytes (at most 15) at the start of the empire's name field.
  void SetEmpireName(int empire, std::string_view name_bytes);
  void SetReserve(std::int32_t bc);

  std::uint8_t StarCount() const;
  std::int16_t StarFieldValue(int star, StarField field) const;
  std::int16_t StarRecordWordAt(int star, int record_offset) const;
  std::int32_t Reserve() const;

  // Writes (or overwrites) dir/file_name and returns its path.
  std::filesystem::path WriteTo(const std::filesystem::path& dir,
                                std::string_view file_name = "SAVE7.GAM") const;

 private:
  std::span<std::uint8_t> Slice(std::int64_t offset, std::size_t length);
  std::span<const std::uint8_t> Slice(std::int64_t offset, std::size_t length) const;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace qvs
