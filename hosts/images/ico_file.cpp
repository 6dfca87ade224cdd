#include "hosts/images/ico_file.h"

#include <cstdint>

namespace qvs {

namespace {

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::string IcoFile(const std::vector<IcoPicture>& pictures) {
  std::string out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<unsigned>(pictures.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
  for (const IcoPicture& picture : pictures) {
    if (picture.size < 1 || picture.size > 256) return {};
    // 256 is written as 0: the field is one byte.
    const char side = static_cast<char>(picture.size == 256 ? 0 : picture.size);
    out += side;
    out += side;
    out += '\0';     // no palette
    out += '\0';     // reserved
    Put16(out, 1);   // colour planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<std::uint32_t>(picture.png.size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(picture.png.size());
  }
  for (const IcoPicture& picture : pictures) out += picture.png;
  return out;
}

}  // namespace qvs
