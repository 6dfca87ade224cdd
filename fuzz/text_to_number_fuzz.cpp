// TextToNumber on any text: no crash, and the properties the entry editors
// and the reserve tool rely on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/numbers.h"

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = qvs::TextToNumber(text);
  if (std::isnan(value)) qvs::fuzz::Fault("TextToNumber gave NaN");

  // Leading blanks are skipped, so a blank in front changes nothing.
  const double after_blank = qvs::TextToNumber(" " + std::string(text));
  if (!(after_blank == value)) qvs::fuzz::Fault("a leading blank changed the value");

  // Reading stops at the first character that cannot continue a number;
  // none of these can, anywhere in any form.
  for (char stop : {'\0', 'x', ',', '\n', '\xff'}) {
    const std::size_t at = text.find(stop);
    if (at != std::string_view::npos && !(qvs::TextToNumber(text.substr(0, at)) == value))
      qvs::fuzz::Fault("a character that ends a number was read as part of it");
  }

  std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos && text[first] == '&') {
    // Based numbers are whole signed 16-bit values.
    if (value != std::trunc(value) || value < -32768 || value > 32767)
      qvs::fuzz::Fault("a based number outside signed 16 bits");
  }
  const double rounded = qvs::RoundHalfEven(value);
  if (std::isfinite(value) && std::fabs(rounded - value) > 0.5)
    qvs::fuzz::Fault("RoundHalfEven moved a value by more than a half");
  return 0;
}
