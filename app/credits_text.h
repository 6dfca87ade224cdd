#pragma once
// The credits as the program stores them: scrambled, in the constant data
// that also holds the star record's field offsets.
#include <array>
#include <span>
#include <string_view>

namespace qvs {

// Indexed 1 to 5; element 0 is not used. Each non-blank character of a
// credits line is stored as its code plus one of these.
inline constexpr std::array<int, 6> CreditsKey = {0, 3, 1, 4, 2, 5};

// The whole stored sequence: the twelve FieldOffsets numbers as text, the
// start marker "Y", then the credits entries and their end marker.
std::span<const std::string_view> ConstantData();

// The entries after the start marker: scrambled lines, empty entries for
// blank rows, and a one-character entry that ends the list.
std::span<const std::string_view> CreditsEntries();

}  // namespace qvs
