#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "hosts/common/screen_image.h"

namespace qvs {

// False, with a reason in *error, when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const RgbImage& image,
              std::string* error = nullptr);
std::optional<RgbImage> ReadPng(const std::filesystem::path& path);

}  // namespace qvs
