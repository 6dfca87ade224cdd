#pragma once
// Golden checks: a picture, or a screen read back as text, compared with a
// reference file kept under tests/golden (pictures as NAME.png, text
// screens as text/NAME.txt).
//
// A failed comparison writes what was seen beside the reference, as
// NAME.actual.png or NAME.actual.txt. A passing picture removes a stale
// actual file; a text reference is shared by many tests running side by
// side, so a passing one leaves the file another may just have written. A missing reference fails
// too: what was seen is written as NAME.candidate.png (.txt), to be looked at and committed in its
// place by hand, so no reference comes in unseen. QVS_UPDATE_GOLDEN=1 rewrites the references
// instead.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/text_screen.h"
#include "hosts/images/screen_image.h"

namespace qvs::test {

// --- Pictures ----------------------------------------------------------
// Against QVS_GOLDEN_DIR "/" name ".png".
::testing::AssertionResult MatchesGolden(const RgbImage& actual, const std::string& name,
                                         int max_differing_pixels = 0);
// Against a reference file anywhere.
::testing::AssertionResult MatchesReferencePng(const RgbImage& actual,
                                               const std::filesystem::path& reference,
                                               int max_differing_pixels = 0);

// --- Text screens ------------------------------------------------------
// A screen as lines of text, one per row from the top, trailing blanks
// trimmed. The text screen's codes are written as the characters they
// show (code page 437 in UTF-8; code 0 as U+2400); a graphics screen is
// read back cell by cell as ScreenRows does.
using ScreenLines = std::vector<std::string>;
ScreenLines LinesOf(const TextScreen& text);
ScreenLines LinesOf(const Pc& pc);

// Against QVS_GOLDEN_DIR "/text/" name ".txt": every row must be equal.
::testing::AssertionResult MatchesGoldenText(const ScreenLines& actual, const std::string& name);
::testing::AssertionResult MatchesReferenceText(const ScreenLines& actual,
                                                const std::filesystem::path& reference);
// The lines of a golden text screen, for a test that looks at a part of
// it; nullopt when there is no such file.
std::optional<ScreenLines> GoldenText(const std::string& name);

// Where a failed comparison puts what was seen, and where a missing
// reference's stand-in goes.
std::filesystem::path ActualPathFor(const std::filesystem::path& reference);
std::filesystem::path CandidatePathFor(const std::filesystem::path& reference);

}  // namespace qvs::test
