#pragma once
// Golden-image checks: a picture compared with a reference PNG kept under
// tests/golden. On a mismatch the actual picture is written beside the
// reference as <name>.actual.png; QVS_UPDATE_GOLDEN=1 rewrites references.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hosts/common/screen_image.h"

namespace qvs {

// Compares with QVS_GOLDEN_DIR "/" name ".png".
::testing::AssertionResult MatchesGolden(const RgbImage& actual, const std::string& name,
                                         int max_differing_pixels = 0);

// The same against a reference file anywhere.
::testing::AssertionResult MatchesReferencePng(const RgbImage& actual,
                                               const std::filesystem::path& reference,
                                               int max_differing_pixels = 0);

// The path of the actual picture written for a failed comparison.
std::filesystem::path ActualPathFor(const std::filesystem::path& reference);

}  // namespace qvs
