#include "support/golden.h"

#include <cstdlib>
#include <string_view>

#include "hosts/common/png_file.h"

namespace qvs {
namespace {

bool UpdateRequested() {
  const char* value = std::getenv("QVS_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

std::string Size(const RgbImage& image) {
  return std::to_string(image.width) + "x" + std::to_string(image.height);
}

}  // namespace

std::filesystem::path ActualPathFor(const std::filesystem::path& reference) {
  std::filesystem::path actual = reference;
  actual.replace_extension(".actual.png");
  return actual;
}

::testing::AssertionResult MatchesReferencePng(const RgbImage& actual,
                                               const std::filesystem::path& reference,
                                               int max_differing_pixels) {
  const std::filesystem::path actual_path = ActualPathFor(reference);
  std::error_code ignored;

  if (UpdateRequested()) {
    std::filesystem::create_directories(reference.parent_path(), ignored);
    std::string error;
    if (!WritePng(reference, actual, &error))
      return ::testing::AssertionFailure() << "cannot update the reference: " << error;
    std::filesystem::remove(actual_path, ignored);
    return ::testing::AssertionSuccess() << "reference " << reference << " rewritten";
  }

  auto failure = [&](const std::string& what) {
    std::string error;
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << what << "\n  reference: " << reference.string();
    if (WritePng(actual_path, actual, &error))
      result << "\n  actual:    " << actual_path.string();
    else
      result << "\n  actual picture not written: " << error;
    result << "\n  (QVS_UPDATE_GOLDEN=1 rewrites the reference)";
    return result;
  };

  const std::optional<RgbImage> expected = ReadPng(reference);
  if (!expected) return failure("the reference picture is missing or unreadable");
  if (actual.pixels.size() != static_cast<std::size_t>(actual.width) * actual.height)
    return ::testing::AssertionFailure() << "the actual picture is malformed: " << Size(actual)
                                         << " with " << actual.pixels.size() << " pixels";
  if (expected->width != actual.width || expected->height != actual.height)
    return failure("the size differs: reference " + Size(*expected) + ", actual " +
                   Size(actual));

  int differing = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i)
    if (actual.pixels[i] != expected->pixels[i]) ++differing;
  if (differing > max_differing_pixels)
    return failure(std::to_string(differing) + " pixels differ (at most " +
                   std::to_string(max_differing_pixels) + " allowed)");

  std::filesystem::remove(actual_path, ignored);  // a stale one would mislead
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesGolden(const RgbImage& actual, const std::string& name,
                                         int max_differing_pixels) {
  return MatchesReferencePng(actual, std::filesystem::path(QVS_GOLDEN_DIR) / (name + ".png"),
                             max_differing_pixels);
}

}  // namespace qvs
