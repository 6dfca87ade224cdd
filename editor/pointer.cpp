/*
 * Wraps the mouse driver's show, hide and read calls, and builds the wait for release by polling
 * that read.
 */
#include "editor/pointer.h"

#include "screen/procedures.h"

namespace qvs {

void ShowPointer(Pc& pc) { MouseCall(pc, 1); }

void HidePointer(Pc& pc) { MouseCall(pc, 2); }

PointerReading ReadPointer(Pc& pc) {
  PointerReading reading;
  std::int16_t ax = 3;
  MouseCall(pc, ax, reading.buttons, reading.x, reading.y);
  return reading;
}

void WaitForRelease(Pc& pc) {
  while (ReadPointer(pc).buttons != 0) {
  }
}

}  // namespace qvs
