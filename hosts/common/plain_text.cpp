/*
 * Turns paths and raw bytes into text fit to show. EscapeControlBytes and ValidUtf8 both walk the
 * input with SequenceAt, which measures one sequence or returns 0. After a 0 they replace a single
 * byte and try again at the next, so one bad byte does not swallow valid text behind it.
 */
#include "hosts/common/plain_text.h"

namespace qvs {

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0.
std::size_t SequenceAt(std::string_view text, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  unsigned min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    min = 0x10000;
  } else
    return 0;
  if (i + length > text.size()) return 0;
  // The mask keeps the lead byte's payload: five bits for length 2, four for 3, three for 4. For
  // E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC.
  unsigned code = b0 & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
}

}  // namespace

std::string Utf8Path(const std::filesystem::path& path) {
  // u8string gives char8_t elements, which do not convert to std::string, so the bytes are copied
  // across unchanged.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string EscapeControlBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceAt(text, i);
    const std::string_view piece = text.substr(i, length == 0 ? 1 : length);
    const auto b0 = static_cast<unsigned char>(piece[0]);
    const bool c0 = length == 1 && (b0 < 0x20 || b0 == 0x7F);
    // U+0080 to U+009F are encoded as C2 80 to C2 9F, so the second byte alone tells them from
    // printable characters such as C2 A0 and up.
    const bool c1 = length == 2 && b0 == 0xC2 && static_cast<unsigned char>(piece[1]) < 0xA0;
    if (length == 0 || c0 || c1) {
      AppendEscaped(out, piece);
    } else {
      out.append(piece);
    }
    i += piece.size();
  }
  return out;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceAt(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace qvs
