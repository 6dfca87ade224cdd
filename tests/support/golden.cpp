/*
 * Turns the comparison of a picture or of a screen's text rows with a stored reference into a
 * gtest result. The picture and text checks wrap their data in a writer and a comparer and hand
 * both to CheckAgainst, which decides between rewriting the reference, offering a candidate,
 * reporting a difference and passing. The same writer produces the reference, the candidate and
 * the actual file, so the three share one format and a candidate becomes a reference by renaming
 * alone. State lives in the files and in one environment variable.
 */
#include "support/golden.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string_view>

#include "pc/cp437.h"
#include "hosts/common/screen_rows.h"
#include "hosts/images/png_file.h"

namespace qvs::test {
namespace fs = std::filesystem;
namespace {

// The variable is read again at each check, so a test can switch it during a run. The value must
// be exactly "1": "0", "true" or an empty value count as no request.
bool UpdateRequested() {
  const char* value = std::getenv("QVS_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

fs::path WithInfix(const fs::path& reference, const std::string& infix) {
  fs::path path = reference;
  // The infix brings its own dot and the old extension is put back behind it: "pic.png" with
  // ".actual" becomes "pic.actual.png", in the same directory.
  path.replace_extension(infix + reference.extension().string());
  return path;
}

// Writes a file; returns an error text, empty on success.
using Writer = std::function<std::string(const fs::path&)>;
// Compares with the reference; returns what differs, empty when nothing.
using Comparer = std::function<std::string()>;

// What every golden check shares: updating, the candidate for a missing
// reference, the actual file beside a differing one.
// A text reference is shared by many tests, run side by side: one that
// passes must not remove the actual file another one just wrote.
enum class Stale { Remove, Keep };

::testing::AssertionResult CheckAgainst(const fs::path& reference, const Writer& write,
                                        const Comparer& compare, Stale stale_actual) {
  const fs::path actual = ActualPathFor(reference);
  const fs::path candidate = CandidatePathFor(reference);
  // Errors from creating directories and removing files are dropped on purpose: a stale file is
  // usually not there, and a directory that could not be made shows up as a failed write.
  std::error_code ignored;

  // This comes before the test for existence, so an update also creates a reference that is
  // missing, directory included. The comparer does not run.
  if (UpdateRequested()) {
    fs::create_directories(reference.parent_path(), ignored);
    // A failed write returns before the removals below, so the actual and candidate files stay
    // available.
    if (std::string error = write(reference); !error.empty())
      return ::testing::AssertionFailure() << "cannot update the reference: " << error;
    fs::remove(actual, ignored);
    fs::remove(candidate, ignored);
    return ::testing::AssertionSuccess() << "reference " << reference << " rewritten";
  }

  if (!fs::exists(reference)) {
    // Without a reference there is nothing an actual file could differ from, so it goes even under
    // Stale::Keep.
    fs::remove(actual, ignored);
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << "there is no reference " << reference.string();
    fs::create_directories(candidate.parent_path(), ignored);
    // Whether or not the candidate could be written, the result is a failure; the write decides
    // just which text is added.
    if (std::string error = write(candidate); error.empty())
      result << "\n  candidate: " << candidate.string()
             << "\n  (look at it; if it is right, rename it to the reference and commit it)";
    else
      result << "\n  candidate not written: " << error;
    return result;
  }

  if (std::string difference = compare(); !difference.empty()) {
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << difference << "\n  reference: " << reference.string();
    if (std::string error = write(actual); error.empty())
      result << "\n  actual:    " << actual.string();
    else
      result << "\n  actual not written: " << error;
    result << "\n  (QVS_UPDATE_GOLDEN=1 rewrites the reference)";
    return result;
  }

  // Stale files from an earlier failure would mislead.
  if (stale_actual == Stale::Remove) fs::remove(actual, ignored);
  // The reference exists by now, so a candidate for it is obsolete, whichever Stale value was
  // passed.
  fs::remove(candidate, ignored);
  return ::testing::AssertionSuccess();
}

std::string Size(const RgbImage& image) {
  return std::to_string(image.width) + "x" + std::to_string(image.height);
}

// Encodes code points up to U+FFFF, in one to three bytes. U+2554, a box corner, takes the last
// branch and gives E2 95 94; U+00E9 takes the middle one and gives C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void TrimRight(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

// A newline ends a row rather than starting another: "a\n\nb" and "a\n\nb\n" both give three rows,
// and an empty file gives none. In binary mode a carriage return stays in its row and counts in
// the comparison.
std::optional<ScreenLines> ReadLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text(std::istreambuf_iterator<char>(in), {});
  ScreenLines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string WriteLines(const fs::path& path, const ScreenLines& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
  // Buffered output may fail as late as the flush, so the stream is tested after it.
  out.flush();
  return out ? std::string() : "cannot write " + path.string();
}

std::string Quoted(const std::string& line) { return "\"" + line + "\""; }

// Gives an empty text exactly when the row counts and all rows agree, which CheckAgainst takes as
// a pass.
std::string LineDifferences(const ScreenLines& expected, const ScreenLines& actual) {
  std::ostringstream out;
  if (expected.size() != actual.size())
    out << "the reference has " << expected.size() << " rows, the screen " << actual.size() << "\n";
  int shown = 0;
  const std::size_t rows = std::max(expected.size(), actual.size());
  for (std::size_t i = 0; i < rows; ++i) {
    // A row past the end reads as empty, so a missing empty row shows up in the count line alone.
    const std::string want = i < expected.size() ? expected[i] : "";
    const std::string got = i < actual.size() ? actual[i] : "";
    if (want == got) continue;
    // Twelve differing rows are printed; the thirteenth is replaced by the closing note.
    if (++shown > 12) {
      out << "  ... and more rows\n";
      break;
    }
    // The padding grows with the digits of the row number, so both opening quotes stand in the
    // same column and the texts can be compared by eye.
    out << "  row " << i + 1 << ": expected " << Quoted(want) << "\n"
        << "  " << std::string(std::to_string(i + 1).size() + 4, ' ') << "  actual   "
        << Quoted(got) << "\n";
  }
  std::string text = out.str();
  if (!text.empty()) text = "the screen differs from its reference:\n" + text;
  // CheckAgainst starts its next line with a newline of its own.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

fs::path GoldenDir() { return fs::path(QVS_GOLDEN_DIR); }
fs::path GoldenTextPath(const std::string& name) { return GoldenDir() / "text" / (name + ".txt"); }

}  // namespace

fs::path ActualPathFor(const fs::path& reference) { return WithInfix(reference, ".actual"); }
fs::path CandidatePathFor(const fs::path& reference) { return WithInfix(reference, ".candidate"); }

::testing::AssertionResult MatchesReferencePng(const RgbImage& actual, const fs::path& reference,
                                               int max_differing_pixels) {
  // Checked ahead of CheckAgainst, so a malformed picture is not written even on an update. The
  // cast makes the multiplication run in std::size_t instead of int.
  if (actual.width <= 0 || actual.height <= 0 ||
      actual.pixels.size() != static_cast<std::size_t>(actual.width) * actual.height)
    return ::testing::AssertionFailure() << "the actual picture is malformed: " << Size(actual)
                                         << " with " << actual.pixels.size() << " pixels";
  const Writer write = [&](const fs::path& path) {
    std::string error;
    return WritePng(path, actual, &error) ? std::string() : error;
  };
  const Comparer compare = [&]() -> std::string {
    const std::optional<RgbImage> expected = ReadPng(reference);
    if (!expected) return "the reference picture is unreadable";
    // Sizes are compared rather than pixel counts, since 6x4 and 4x6 both hold 24 pixels. The loop
    // below relies on this to index both pictures alike.
    if (expected->width != actual.width || expected->height != actual.height)
      return "the size differs: reference " + Size(*expected) + ", actual " + Size(actual);
    int differing = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i)
      if (actual.pixels[i] != expected->pixels[i]) ++differing;
    // The limit is inclusive: 3 differing pixels pass with a limit of 3 and fail with 2. A pixel
    // counts as one however small its colour difference.
    if (differing > max_differing_pixels)
      return std::to_string(differing) + " pixels differ (at most " +
             std::to_string(max_differing_pixels) + " allowed)";
    return "";
  };
  return CheckAgainst(reference, write, compare, Stale::Remove);
}

::testing::AssertionResult MatchesGolden(const RgbImage& actual, const std::string& name,
                                         int max_differing_pixels) {
  return MatchesReferencePng(actual, GoldenDir() / (name + ".png"), max_differing_pixels);
}

ScreenLines LinesOf(const TextScreen& text) {
  ScreenLines lines;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    std::string line;
    for (int c = 1; c <= TextScreen::kCols; ++c) {
      // Cells are addressed from 1. Code 0 gets a visible sign, so it differs from a blank and is
      // not trimmed at the end of a row.
      const std::uint8_t code = text.Cell(r, c).code;
      AppendUtf8(line, code == 0 ? U'\u2400' : kCp437[code].shown);
    }
    TrimRight(line);
    lines.push_back(std::move(line));
  }
  return lines;
}

ScreenLines LinesOf(const Pc& pc) {
  return pc.mode == ScreenMode::Text ? LinesOf(pc.text) : ScreenRows(pc);
}

::testing::AssertionResult MatchesReferenceText(const ScreenLines& actual,
                                                const fs::path& reference) {
  const Writer write = [&](const fs::path& path) { return WriteLines(path, actual); };
  const Comparer compare = [&]() -> std::string {
    const std::optional<ScreenLines> expected = ReadLines(reference);
    if (!expected) return "the reference text is unreadable";
    return LineDifferences(*expected, actual);
  };
  return CheckAgainst(reference, write, compare, Stale::Keep);
}

::testing::AssertionResult MatchesGoldenText(const ScreenLines& actual, const std::string& name) {
  return MatchesReferenceText(actual, GoldenTextPath(name));
}

// Reads the file directly, past CheckAgainst: an update request has no effect here and no
// candidate is written.
std::optional<ScreenLines> GoldenText(const std::string& name) {
  return ReadLines(GoldenTextPath(name));
}

}  // namespace qvs::test
