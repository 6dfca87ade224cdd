#pragma once
// An invented galaxy in the save file's layout, for demonstrations and
// tests: the same bytes on every call.
#include <cstdint>
#include <vector>

namespace qvs {

inline constexpr int kSampleStarCount = 50;

std::vector<std::uint8_t> MakeSampleSaveFile();

}  // namespace qvs
