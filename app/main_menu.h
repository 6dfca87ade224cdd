#pragma once
#include "app/program.h"

namespace qvs {

// Draws the menu and acts on keys 1 to 5; returns only by unwinding.
[[noreturn]] void MainMenu(Program& program);
void ShowInstructions(Program& program);
void ShowCredits(Program& program);

}  // namespace qvs
