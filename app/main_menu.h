#pragma once
#include "app/program.h"
#include "pc/pc.h"

namespace qvs {

// Draws the menu and acts on keys 1 to 5; returns only by unwinding.
[[noreturn]] void MainMenu(Program& program);
void ShowInstructions(Pc& pc);
void ShowCredits(Pc& pc);

}  // namespace qvs
