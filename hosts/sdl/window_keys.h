#pragma once
// The keys the window keeps for itself, as emulator front ends do: they
// work the window and never reach the program.
//   Alt+Enter, F11   full screen on and off
//   F12              whole scale or fill
//   PrintScreen, Shift+F12   a screenshot into the pictures folder (the
//                    desktop takes PrintScreen for itself on some)
#include <optional>

#include "hosts/common/key_map.h"

namespace qvs {

enum class WindowCommand { ToggleFullscreen, ToggleScale, Screenshot };

std::optional<WindowCommand> WindowCommandFor(const KeyPress& press);

}  // namespace qvs
