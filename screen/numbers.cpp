/*
 * Converts whole numbers to text, typed text to doubles, and rounds doubles to whole values.
 * TextToNumber hands text starting with & to BasedNumber; otherwise it copies the leading decimal
 * part into a string in strtod's form, so what follows the number never reaches strtod. Neither
 * path reports bad input: without a digit both give 0.
 */
#include "screen/numbers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qvs {

std::string NumberToText(std::int64_t number) {
  // The value becomes unsigned before it is negated, since negating the smallest int64 as a signed
  // number would overflow.
  std::string digits = std::to_string(number < 0 ? -static_cast<unsigned long long>(number)
                                                 : static_cast<unsigned long long>(number));
  return (number < 0 ? "-" : " ") + digits;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// &H, &O, &Q, &B and bare & forms: a whole number taken as signed 16 bits.
double BasedNumber(std::string_view text) {
  // A bare & means octal: "&17" reads as 15, the same as "&O17".
  int base = 8;
  std::size_t i = 1;
  if (i < text.size()) {
    switch (std::toupper(static_cast<unsigned char>(text[i]))) {
      case 'H':
        base = 16;
        ++i;
        break;
      case 'O':
      case 'Q':
        base = 8;
        ++i;
        break;
      case 'B':
        base = 2;
        ++i;
        break;
      default:
        break;
    }
  }
  std::uint32_t value = 0;
  bool any = false;
  for (; i < text.size(); ++i) {
    int c = std::toupper(static_cast<unsigned char>(text[i]));
    int digit = IsDigit(static_cast<char>(c)) ? c - '0'
                : (c >= 'A' && c <= 'F')      ? c - 'A' + 10
                                              : 99;
    if (digit >= base) break;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    any = true;
    // Testing after each digit also keeps the 32-bit value from wrapping, as it can reach at most
    // 0xFFFF * 16 + 15 here.
    if (value > 0xFFFF) return 0;
  }
  if (!any) return 0;
  // The upper half of the range turns negative: &H7FFF gives 32767, &H8000 gives -32768 and &HFFFF
  // gives -1.
  return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
}

}  // namespace

double TextToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  if (!text.empty() && text[0] == '&') return BasedNumber(text);

  // Collect the longest prefix that forms a number, normalised for strtod.
  std::string number;
  std::size_t p = 0;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) number += text[p++];
  std::size_t mantissa_digits = 0;
  while (p < text.size() && IsDigit(text[p])) {
    number += text[p++];
    ++mantissa_digits;
  }
  if (p < text.size() && text[p] == '.') {
    std::size_t q = p + 1;
    std::string fraction;
    while (q < text.size() && IsDigit(text[q])) fraction += text[q++];
    // A point needs a digit on at least one side: "5." and ".5" are numbers, while "." alone gives
    // 0.
    if (mantissa_digits > 0 || !fraction.empty()) {
      number += '.';
      number += fraction;
      mantissa_digits += fraction.size();
      p = q;
    }
  }
  if (mantissa_digits == 0) return 0;
  auto exponent_letter = [](char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; };
  if (p < text.size() && exponent_letter(text[p])) {
    std::size_t q = p + 1;
    // strtod knows no D exponent, so each exponent letter becomes e: "1.5D3" gives 1500.
    std::string exponent = "e";
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) exponent += text[q++];
    std::size_t start = q;
    while (q < text.size() && IsDigit(text[q])) exponent += text[q++];
    // An exponent without digits is dropped, so "12E+" reads as 12.
    if (q > start) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);  // ±HUGE_VAL past the range
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

}  // namespace qvs
