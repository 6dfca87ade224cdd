/*
 * Copies the bytes into char8_t text, which std::filesystem::path reads as UTF-8.
 */
#include "os/arguments.h"

namespace qvs {

std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace qvs
