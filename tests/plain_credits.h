#pragma once
// The credits' stored entries unscrambled by the tests' own rule, so the
// stored text is checked against the rules rather than the screen code.
#include <string>
#include <string_view>
#include <vector>

#include "app/credits_text.h"

namespace qvs::test {

// Undoes the scrambling on its own, so the stored text is checked against
// the rules rather than against the screen code.
inline std::string Unscramble(std::string_view stored) {
  std::string plain;
  int k = 5;
  for (char c : stored) {
    if (c == ' ') {
      plain += ' ';
      continue;
    }
    plain += static_cast<char>(static_cast<unsigned char>(c) - CreditsKey[k]);
    k = k == 1 ? 5 : k - 1;
  }
  return plain;
}

// The entries up to the end marker, unscrambled.
inline std::vector<std::string> PlainCredits() {
  std::vector<std::string> lines;
  for (std::string_view entry : CreditsEntries()) {
    if (entry.size() == 1) break;
    lines.push_back(Unscramble(entry));
  }
  return lines;
}

}  // namespace qvs::test
