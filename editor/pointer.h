#pragma once
// The editor's uses of the mouse driver, each one MouseCall. The driver
// counts hides and shows, so every path pairs them.
#include <cstdint>

#include "pc/display.h"
#include "pc/pc.h"

namespace qvs {

// One read of the driver (function 3): buttons and position as it gives them.
struct PointerReading {
  std::int16_t buttons = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  int Row() const { return 1 + y / kCellHeight; }  // the text row, from 1
};

void ShowPointer(Pc& pc);
void HidePointer(Pc& pc);
PointerReading ReadPointer(Pc& pc);
// Reads the pointer until no button of any kind is down.
void WaitForRelease(Pc& pc);

}  // namespace qvs
