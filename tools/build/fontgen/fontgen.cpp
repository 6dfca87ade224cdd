// Builds the 8x16 code page 437 font of the emulated PC from the system's
// console fonts, so no font file is kept in the source tree.
//
//   fontgen OUTPUT.cpp FONT.psf[.gz]...
//   fontgen --coverage FONT.psf[.gz]...
//
// Each code is looked up by its Unicode character in the fonts' Unicode
// tables, in the order given; codes no font has are drawn here.
// The result is checked (printable ASCII glyphs present and unique, blanks
// blank) because the scripted host reads the screen back by glyph lookup.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

#include "pc/cp437.h"

namespace {

using qvs::Cp437Char;
using qvs::kCp437;
using Glyph = std::array<std::uint8_t, 16>;

// ---------------------------------------------------------------------------
// Each code is looked up by the characters the shared code page table gives
// for it, the shown one first.

const Cp437Char& Cp437(int code) { return kCp437[static_cast<std::size_t>(code)]; }

bool IsBlankCode(int code) { return code == 0x00 || code == 0x20 || code == 0xFF; }
bool IsPrintableAscii(int code) { return code >= 33 && code <= 126; }

// ---------------------------------------------------------------------------
// PSF fonts, version 1 or 2, plain or gzip-compressed.

struct PsfFont {
  std::string path;
  std::vector<Glyph> glyphs;
  std::map<std::uint32_t, int> by_char;  // Unicode character -> glyph index
};

std::vector<std::uint8_t> ReadMaybeGzipped(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (file == nullptr) throw std::runtime_error("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[65536];
  for (;;) {
    int n = gzread(file, buffer, sizeof buffer);
    if (n < 0) {
      gzclose(file);
      throw std::runtime_error("cannot decompress " + path);
    }
    if (n == 0) break;
    data.insert(data.end(), buffer, buffer + n);
  }
  gzclose(file);
  return data;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// Reads a glyph of `height` rows, one byte per row, into 16 rows.
Glyph ToGlyph(const std::uint8_t* rows) {
  Glyph g{};
  for (int r = 0; r < 16; ++r) g[r] = rows[r];
  return g;
}

PsfFont LoadPsf(const std::string& path) {
  const std::vector<std::uint8_t> d = ReadMaybeGzipped(path);
  auto fail = [&](const std::string& why) { return std::runtime_error(path + ": " + why); };
  PsfFont font;
  font.path = path;

  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    const int mode = d[2], height = d[3];
    const int count = (mode & 0x01) ? 512 : 256;
    const bool has_table = mode & 0x06;
    if (height != 16) throw fail("glyphs are not 16 rows high");
    const std::size_t glyph_end = 4 + static_cast<std::size_t>(count) * height;
    if (d.size() < glyph_end) throw fail("truncated glyph data");
    for (int i = 0; i < count; ++i) font.glyphs.push_back(ToGlyph(&d[4 + i * height]));
    if (!has_table) throw fail("has no Unicode table");
    // Per glyph: 16-bit characters, 0xFFFE before sequences, 0xFFFF ends.
    std::size_t at = glyph_end;
    for (int i = 0; i < count; ++i) {
      bool in_sequences = false;
      for (;;) {
        if (at + 2 > d.size()) throw fail("truncated Unicode table");
        const std::uint32_t c = d[at] | d[at + 1] << 8;
        at += 2;
        if (c == 0xFFFF) break;
        if (c == 0xFFFE)
          in_sequences = true;
        else if (!in_sequences)
          font.by_char.emplace(c, i);
      }
    }
    return font;
  }

  if (d.size() >= 32 && Le32(d, 0) == 0x864AB572) {
    const std::uint32_t header = Le32(d, 8), flags = Le32(d, 12), count = Le32(d, 16),
                        bytes = Le32(d, 20), height = Le32(d, 24), width = Le32(d, 28);
    if (width != 8 || height != 16 || bytes != 16) throw fail("glyphs are not 8x16");
    if (!(flags & 1)) throw fail("has no Unicode table");
    const std::size_t glyph_end = header + static_cast<std::size_t>(count) * bytes;
    if (count > 65536 || d.size() < glyph_end) throw fail("truncated glyph data");
    for (std::uint32_t i = 0; i < count; ++i)
      font.glyphs.push_back(ToGlyph(&d[header + i * bytes]));
    // Per glyph: UTF-8 characters, 0xFE before sequences, 0xFF ends.
    std::size_t at = glyph_end;
    for (std::uint32_t i = 0; i < count; ++i) {
      bool in_sequences = false;
      for (;;) {
        if (at >= d.size()) throw fail("truncated Unicode table");
        const std::uint8_t b = d[at];
        if (b == 0xFF) {
          ++at;
          break;
        }
        if (b == 0xFE) {
          in_sequences = true;
          ++at;
          continue;
        }
        int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0 || at + extra >= d.size()) throw fail("bad UTF-8 in Unicode table");
        std::uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) c = c << 6 | (d[at + k] & 0x3F);
        at += 1 + extra;
        if (!in_sequences) font.by_char.emplace(c, static_cast<int>(i));
      }
    }
    return font;
  }
  throw fail("not a PSF font");
}

std::optional<Glyph> Lookup(const PsfFont& font, const Cp437Char& entry) {
  for (char32_t c : {entry.shown, entry.also[0], entry.also[1]}) {
    if (c == 0) break;
    auto it = font.by_char.find(c);
    if (it != font.by_char.end()) return font.glyphs[it->second];
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Our own glyphs, for codes neither font has. Drawn as 8 characters per row,
// '#' set, from the top.

struct DrawnGlyph {
  int code;
  const char* rows[16];
};

constexpr DrawnGlyph kDrawn[] = {
    {0x7F,
     {"........", "........", "........", "........", "...#....", "..###...", ".##.##..",
      "##...##.", "##...##.", "##...##.", "#######.", "........", "........", "........",
      "........", "........"}},  // house
    {0x9E,
     {"........", "........", "#####...", "##..##..", "##..##..", "#####.#.", "##...###",
      "##..##.#", "##..###.", "##...###", "##..###.", "........", "........", "........",
      "........", "........"}},  // peseta
    {0xA9,
     {"........", "........", "........", "........", "........", "#######.", "##......",
      "##......", "##......", "##......", "........", "........", "........", "........",
      "........", "........"}},  // reversed not
};

Glyph FromRows(const char* const rows[16]) {
  Glyph g{};
  for (int r = 0; r < 16; ++r)
    for (int x = 0; x < 8; ++x)
      if (rows[r][x] == '#') g[r] |= 0x80 >> x;
  return g;
}

std::optional<Glyph> Drawn(int code) {
  for (const DrawnGlyph& d : kDrawn)
    if (d.code == code) return FromRows(d.rows);
  return std::nullopt;
}

// ---------------------------------------------------------------------------

struct BuiltFont {
  std::array<Glyph, 256> glyphs{};
  std::array<std::string, 256> source;  // where each glyph came from
};

std::string Hex(int v) {
  char s[8];
  std::snprintf(s, sizeof s, "0x%02X", v);
  return s;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

BuiltFont Build(const std::vector<PsfFont>& fonts) {
  BuiltFont out;
  std::vector<std::string> problems;
  for (int code = 0; code < 256; ++code) {
    if (IsBlankCode(code)) {
      out.source[code] = "blank";
      continue;
    }
    const Cp437Char& entry = Cp437(code);
    for (const PsfFont& font : fonts) {
      if (auto g = Lookup(font, entry)) {
        out.glyphs[code] = *g;
        out.source[code] = BaseName(font.path);
        break;
      }
    }
    if (out.source[code].empty()) {
      if (auto g = Drawn(code)) {
        out.glyphs[code] = *g;
        out.source[code] = "drawn";
      } else {
        problems.push_back("no glyph for code " + Hex(code));
      }
    }
    if (out.glyphs[code] == Glyph{}) problems.push_back("empty glyph for code " + Hex(code));
  }
  for (int a = 33; a <= 126; ++a)
    for (int b = a + 1; b <= 126; ++b)
      if (out.glyphs[a] == out.glyphs[b])
        problems.push_back("codes " + Hex(a) + " and " + Hex(b) + " share a glyph");
  if (!problems.empty()) {
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    throw std::runtime_error("the font cannot be built:" + all);
  }
  return out;
}

std::string Emit(const BuiltFont& font, const std::vector<PsfFont>& fonts) {
  std::ostringstream s;
  s << "// Generated by tools/build/fontgen from these console fonts, in order:\n";
  for (const PsfFont& f : fonts) s << "//   " << f.path << "\n";
  s << "// Do not edit.\n"
    << "#include \"pc/font.h\"\n\nnamespace qvs {\n\n"
    << "const std::array<Glyph, 256>& Cp437Font() {\n"
    << "  static const std::array<Glyph, 256> font = {{\n";
  for (int code = 0; code < 256; ++code) {
    s << "      {{";
    for (int r = 0; r < 16; ++r) s << (r ? "," : "") << Hex(font.glyphs[code][r]);
    s << "}},  // " << Hex(code) << " " << font.source[code] << "\n";
  }
  s << "  }};\n  return font;\n}\n\n}  // namespace qvs\n";
  return s.str();
}

// Appended piece by piece: GCC's -Wrestrict misfires on " " + text.
void AddWord(std::string& list, const std::string& word) {
  list += ' ';
  list += word;
}

void Report(const BuiltFont& font, const std::vector<PsfFont>& fonts, std::ostream& out) {
  for (std::size_t i = 1; i < fonts.size(); ++i) {
    std::string codes;
    for (int code = 0; code < 256; ++code)
      if (font.source[code] == BaseName(fonts[i].path)) AddWord(codes, Hex(code));
    out << "fontgen: from " << BaseName(fonts[i].path) << ":" << (codes.empty() ? " none" : codes)
        << "\n";
  }
  std::string drawn, ascii_twins;
  for (int code = 0; code < 256; ++code) {
    if (font.source[code] == "drawn") AddWord(drawn, Hex(code));
    if (IsPrintableAscii(code) || IsBlankCode(code)) continue;
    for (int a = 33; a <= 126; ++a)
      if (font.glyphs[code] == font.glyphs[a])
        AddWord(ascii_twins, Hex(code) + "=" + std::string(1, static_cast<char>(a)));
  }
  out << "fontgen: drawn here:" << (drawn.empty() ? " none" : drawn) << "\n"
      << "fontgen: same glyph as printable ASCII:" << (ascii_twins.empty() ? " none" : ascii_twins)
      << "\n";
}

int Coverage(int argc, char** argv) {
  for (int i = 2; i < argc; ++i) {
    const PsfFont font = LoadPsf(argv[i]);
    std::string missing;
    int found = 0;
    for (int code = 0; code < 256; ++code) {
      if (IsBlankCode(code)) continue;
      if (Lookup(font, Cp437(code)))
        ++found;
      else
        AddWord(missing, Hex(code));
    }
    std::cout << argv[i] << ": " << found << " of 253;" << (missing.empty() ? " none" : missing)
              << " missing\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 2 && std::string(argv[1]) == "--coverage") return Coverage(argc, argv);
    if (argc < 3) {
      std::cerr << "usage: fontgen OUTPUT.cpp FONT.psf.gz...\n"
                   "       fontgen --coverage FONT.psf.gz...\n";
      return 2;
    }
    std::vector<PsfFont> fonts;
    for (int i = 2; i < argc; ++i) fonts.push_back(LoadPsf(argv[i]));
    const BuiltFont font = Build(fonts);
    const std::string text = Emit(font, fonts);
    // Write beside and rename, so an interrupted run leaves no half file.
    const std::string output = argv[1], temp = output + ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out.flush()) throw std::runtime_error("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), output.c_str()) != 0)
      throw std::runtime_error("cannot write " + output);
    Report(font, fonts, std::cout);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    return 1;
  }
}
