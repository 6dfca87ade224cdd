#include "app/main_menu.h"
#include "screen/failure.h"
namespace qvs { void MainMenu(Program&) { throw Failure("stub"); } void ShowInstructions(Program&) {} void ShowCredits(Program&) {} }
