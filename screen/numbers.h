#pragma once
// Conversions between numbers and text, in the forms the program shows
// and accepts.
#include <cstdint>
#include <string>
#include <string_view>

namespace qvs {

// A sign place (blank or "-") and the decimal digits.
std::string NumberToText(std::int64_t number);

// Leading blanks, then a decimal number (sign, digits, point and fraction,
// exponent with E or D) read as far as it goes, or an &H/&O/&Q/&B/& whole
// number taken as signed 16 bits. No number gives 0. A decimal value past
// the range of a double comes back as an infinity.
double TextToNumber(std::string_view text);

// Rounds to the nearest integer, a half going to the even neighbour.
double RoundHalfEven(double value);

}  // namespace qvs
