#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hosts/images/screen_image.h"

namespace qvs {

// A text note stored with a picture (a PNG tEXt chunk): what the pixels
// leave out, for a program that reads the picture back.
struct PngNote {
  std::string keyword;  // 1 to 79 Latin-1 characters
  std::string text;
  bool operator==(const PngNote&) const = default;
};

// False, with a reason in *error, when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const RgbImage& image,
              std::string* error = nullptr, const std::vector<PngNote>& notes = {});
// The notes go to *notes when it is given.
std::optional<RgbImage> ReadPng(const std::filesystem::path& path,
                                std::vector<PngNote>* notes = nullptr);

}  // namespace qvs
