#include <cstdint>
#include <string>
#include <string_view>

#include "app/credits_text.h"
#include "app/main_menu.h"
#include "screen/any_key.h"
#include "screen/services.h"

namespace qvs {

namespace {

// The key runs 5, 4, ..., 1, 5, ... over the non-blank characters only,
// starting again at 5 on every line; blanks are stored as they are.
void WriteUnscrambledLine(Pc& pc, std::string_view line) {
  int k = 5;
  for (char c : line) {
    auto code = static_cast<std::uint8_t>(c);
    if (code == ' ') {
      WriteText(pc, " ");
      continue;
    }
    WriteText(pc, std::string(1, static_cast<char>(code - CreditsKey[k])));
    if (--k == 0) k = 5;
  }
}

}  // namespace

void ShowCredits(Pc& pc) {
  ClearScreen(pc);
  SetTextPosition(pc, 5, 1);
  for (std::string_view entry : CreditsEntries()) {
    if (entry.size() == 1) break;  // the end marker
    WriteUnscrambledLine(pc, entry);
    EndLine(pc);
  }
  EndLine(pc);
  WriteText(pc, "Please hit any key to return to main menu.");
  EndLine(pc);
  WaitForAnyKey(pc);
}

}  // namespace qvs
