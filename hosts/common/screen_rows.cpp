/*
 * Reads the screen back as lines of text. Text mode has the character codes at hand; in graphics
 * mode DecodeCell turns each cell into a bit pattern and looks it up in GlyphIndex, a reverse map
 * of the font. Both ways end in Printable and TrimRight, so rows are plain ASCII and may be
 * shorter than the screen, or empty.
 */
#include "hosts/common/screen_rows.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "pc/display.h"
#include "pc/font.h"

namespace qvs {

namespace {

char Printable(std::uint8_t code) {
  if (code == 0) return ' ';
  if (code < 32 || code > 126) return '?';
  return static_cast<char>(code);
}

void TrimRight(std::string& row) {
  row.erase(std::find_if(row.rbegin(), row.rend(), [](char c) { return c != ' '; }).base(),
            row.end());
}

// Which code a pixel pattern shows. Where several codes share a pattern the
// printable one wins, so a font's duplicate glyphs never turn text into '?'.
class GlyphIndex {
 public:
  explicit GlyphIndex(const std::array<Glyph, 256>& font) {
    // Going down from 255 leaves the lowest printable code for a shared pattern, or the lowest
    // code if none is printable. If 0, 32 and 255 look alike, 255 goes in first, 32 replaces it,
    // and 0 cannot replace 32.
    for (int code = 255; code >= 0; --code) {
      auto c = static_cast<std::uint8_t>(code);
      auto [it, inserted] = codes_.try_emplace(font[c], c);
      if (!inserted && (IsPrintable(c) || !IsPrintable(it->second))) it->second = c;
    }
  }

  // The better of the two readings, with either colour as the ink.
  std::optional<std::uint8_t> Lookup(const Glyph& pattern) const {
    Glyph inverse;
    for (int i = 0; i < kCellHeight; ++i) inverse[i] = static_cast<std::uint8_t>(~pattern[i]);
    std::optional<std::uint8_t> a = Find(pattern), b = Find(inverse);
    // The direct reading wins unless only the inverse one is printable.
    if (a && b) return IsPrintable(*b) && !IsPrintable(*a) ? b : a;
    return a ? a : b;
  }

 private:
  static bool IsPrintable(std::uint8_t c) { return c >= 32 && c <= 126; }
  std::optional<std::uint8_t> Find(const Glyph& pattern) const {
    auto it = codes_.find(pattern);
    if (it == codes_.end()) return std::nullopt;
    return it->second;
  }

  std::map<Glyph, std::uint8_t> codes_;
};

char DecodeCell(const Bitmap& bitmap, int left, int top, const GlyphIndex& index) {
  // The top-left pixel's colour gets bit 0, whether it is the glyph's or the background's. A glyph
  // that covers that corner therefore comes out inverted, which Lookup allows for.
  const std::uint8_t ink = bitmap.Get(left, top);
  std::optional<std::uint8_t> other;
  Glyph pattern{};  // bits set where the pixel differs from the top-left one
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint8_t bits = 0;
    for (int x = 0; x < kCellWidth; ++x) {
      std::uint8_t c = bitmap.Get(left + x, top + y);
      // Shifted before the colour test, so a matching pixel still takes up its place and the
      // leftmost one ends in the top bit.
      bits = static_cast<std::uint8_t>(bits << 1);
      if (c == ink) continue;
      if (other && *other != c) return '?';  // a third colour: no glyph
      other = c;
      bits |= 1;
    }
    pattern[y] = bits;
  }
  // A cell of one colour is a blank, whichever colour it is.
  if (!other) return ' ';
  std::optional<std::uint8_t> code = index.Lookup(pattern);
  return code ? Printable(*code) : '?';
}

}  // namespace

std::vector<std::string> ScreenRows(const Pc& pc) {
  std::vector<std::string> rows;
  if (pc.mode == ScreenMode::Text) {
    for (int r = 1; r <= TextScreen::kRows; ++r) {
      std::string row;
      for (int c = 1; c <= TextScreen::kCols; ++c) row += Printable(pc.text.Cell(r, c).code);
      TrimRight(row);
      rows.push_back(std::move(row));
    }
    return rows;
  }
  // Built at the first graphics call and kept for later ones.
  static const GlyphIndex index(Cp437Font());
  for (int r = 0; r < kGraphicsRows; ++r) {
    std::string row;
    for (int c = 0; c < kGraphicsCols; ++c)
      row += DecodeCell(pc.graphics, c * kCellWidth, r * kCellHeight, index);
    TrimRight(row);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace qvs
