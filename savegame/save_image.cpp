/*
 * Keeps a save file as a vector of bytes and reads or patches single values in it at the offsets
 * that layout gives. Setters and getters reach the bytes through Slice, which checks the range
 * against the vector's present size. FromFile and WriteTo carry the bytes in and out unchanged.
 */
#include "savegame/save_image.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

namespace qvs {

SaveImage::SaveImage(std::size_t size, std::uint8_t filler) : bytes_(size, filler) {}

SaveImage SaveImage::RandomFiller(std::uint32_t seed, std::size_t size) {
  SaveImage image(size);
  // mt19937's output is fixed by the standard; a distribution's is not.
  std::mt19937 random(seed);
  // Each byte takes the top 8 bits of one 32-bit output, so images of different sizes from the
  // same seed begin alike.
  for (auto& b : image.bytes_) b = static_cast<std::uint8_t>(random() >> 24);
  return image;
}

SaveImage SaveImage::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  // The image takes the file's own length, even one below kMinimumFileSize; Slice then throws for
  // values that lie past its end.
  SaveImage image(0);
  image.bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return image;
}

std::span<std::uint8_t> SaveImage::Slice(std::int64_t offset, std::size_t length) {
  // The negative test is needed: -1 cast to unsigned plus a length of 2 wraps round to 1 and would
  // pass. A range may end exactly at the size, so in 10 bytes offset 8 with length 2 is accepted
  // and length 3 is not.
  if (offset < 0 || static_cast<std::uint64_t>(offset) + length > bytes_.size())
    throw std::out_of_range("save image too short for offset " + std::to_string(offset));
  return std::span<std::uint8_t>(bytes_).subspan(static_cast<std::size_t>(offset), length);
}

std::span<const std::uint8_t> SaveImage::Slice(std::int64_t offset, std::size_t length) const {
  // Casting const away reuses the range check above; nothing is written, and the result goes out
  // as a read-only span.
  return const_cast<SaveImage*>(this)->Slice(offset, length);
}

static void PutBytes(std::span<std::uint8_t> field, std::string_view bytes) {
  // Checked before the first byte is copied, so a name that is too long leaves the field as it
  // was.
  if (bytes.size() > field.size()) throw std::out_of_range("name longer than its field");
  for (std::size_t i = 0; i < bytes.size(); ++i) field[i] = static_cast<std::uint8_t>(bytes[i]);
}

void SaveImage::SetStarCount(std::uint8_t count) { Slice(layout::kStarCount, 1)[0] = count; }

void SaveImage::SetStarName(int star, std::string_view name_bytes) {
  PutBytes(Slice(layout::StarRecordOffset(star), layout::kNameSize), name_bytes);
}

void SaveImage::SetStarField(int star, StarField field, std::int16_t value) {
  if (FieldNumber(field) < kFirstStoredField || FieldNumber(field) > kLastStoredField)
    throw std::out_of_range("not a stored star field");
  // All kStarBufferSize bytes must lie in the image although one 16-bit value is written;
  // StarFieldValue asks for just the 2 bytes it reads.
  layout::WriteInt16(Slice(layout::StarRecordOffset(star), layout::kStarBufferSize),
                     static_cast<std::size_t>(layout::FieldRecordOffset(FieldNumber(field))),
                     value);
}

void SaveImage::SetEmpireName(int empire, std::string_view name_bytes) {
  PutBytes(Slice(layout::EmpireNameOffset(empire), layout::kEmpireNameSize), name_bytes);
}

void SaveImage::SetReserve(std::int32_t bc) {
  auto field = Slice(layout::kPlanetaryReserve, 4);
  const auto bits = static_cast<std::uint32_t>(bc);
  // Lowest byte first, whatever the host's own order: 4250 is 0x109A and is stored as 9A 10 00 00.
  for (int i = 0; i < 4; ++i) field[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::uint8_t SaveImage::StarCount() const { return Slice(layout::kStarCount, 1)[0]; }

std::int16_t SaveImage::StarFieldValue(int star, StarField field) const {
  if (FieldNumber(field) < kFirstStoredField || FieldNumber(field) > kLastStoredField)
    throw std::out_of_range("not a stored star field");
  return StarRecordWordAt(star, layout::FieldRecordOffset(FieldNumber(field)));
}

std::int16_t SaveImage::StarRecordWordAt(int star, int record_offset) const {
  return layout::ReadInt16(Slice(layout::StarRecordOffset(star) + record_offset, 2), 0);
}

std::int32_t SaveImage::Reserve() const {
  auto field = Slice(layout::kPlanetaryReserve, 4);
  std::uint32_t bits = 0;
  // Widened to unsigned before the shift, because a byte promoted to int and shifted by 24 could
  // run into the sign bit.
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(field[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

std::filesystem::path SaveImage::WriteTo(const std::filesystem::path& dir,
                                         std::string_view file_name) const {
  const auto path = dir / std::string(file_name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes_.data()),
            static_cast<std::streamsize>(bytes_.size()));
  // Closing flushes what is still buffered. A failed open, write or flush leaves the stream in a
  // failed state, so the one test after this catches them all.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path;
}

}  // namespace qvs
