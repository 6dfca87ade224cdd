#pragma once
// Numbers to text and back. Reading is lenient on purpose: an entry is
// never refused for its form, only for its value.
#include <cstdint>
#include <string>
#include <string_view>

namespace qvs {

// "-" or a blank, then the digits.
std::string NumberToText(std::int64_t number);

// Reads as much of a number as the text holds and ignores the rest, so a
// typo never stops an entry: decimal with E or D exponents, or the
// &H/&O/&Q/&B/& whole-number forms as signed 16 bits. No number reads as
// 0; a decimal too large for a double reads as an infinity, which callers
// must range-check.
double TextToNumber(std::string_view text);

// Banker's rounding, the one rule every computed value uses.
double RoundHalfEven(double value);

}  // namespace qvs
