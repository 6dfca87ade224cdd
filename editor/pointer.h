#pragma once
// The editor's uses of the mouse driver, each one MouseCall. The driver
// counts hides and shows, so every path pairs them.
#include "app/program.h"

namespace qvs {

void ShowPointer(Program& program);
void HidePointer(Program& program);
// Function 3 into ButtonState, PointerX and PointerY, as the driver gives them.
void ReadPointer(Program& program);
// Reads the pointer until no button of any kind is down.
void WaitForRelease(Program& program);

}  // namespace qvs
