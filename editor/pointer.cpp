#include "editor/pointer.h"

#include "screen/procedures.h"

namespace qvs {

void ShowPointer(Program& program) { MouseCall(program.pc, 1); }

void HidePointer(Program& program) { MouseCall(program.pc, 2); }

void ReadPointer(Program& program) {
  LoopState& loop = program.loop;
  std::int16_t ax = 3;
  MouseCall(program.pc, ax, loop.ButtonState, loop.PointerX, loop.PointerY);
}

void WaitForRelease(Program& program) {
  do {
    ReadPointer(program);
  } while (program.loop.ButtonState != 0);
}

}  // namespace qvs
