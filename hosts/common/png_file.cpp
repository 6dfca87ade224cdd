#include "hosts/common/png_file.h"
namespace qvs { bool WritePng(const std::filesystem::path&, const RgbImage&, std::string*) { return false; } std::optional<RgbImage> ReadPng(const std::filesystem::path&) { return std::nullopt; } }
