#pragma once
// The map scale and the editing loop's state shared by the editors.
#include <cstdint>

namespace qvs {

// Fixed once per session, in single precision.
struct MapScale {
  float MapMinX = 100, MapMaxX = 0, MapMinY = 100, MapMaxY = 0;
  float ScaleX = 0, ScaleY = 0;
};

struct LoopState {
  int SelectedStar = -1;  // -1 until a star has been selected
  std::int16_t ButtonState = 0;
  std::int16_t PointerX = 0;
  std::int16_t PointerY = 0;
  int PanelRow = 0;
};

}  // namespace qvs
