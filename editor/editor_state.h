#pragma once
// The map scale and the editing loop's own state.
namespace qvs {

// Fixed once per session, in single precision. The starting bounds are
// inverted, so the first star sets both ends of each.
struct MapScale {
  float MapMinX = 100, MapMaxX = 0, MapMinY = 100, MapMaxY = 0;
  float ScaleX = 0, ScaleY = 0;
};

struct LoopState {
  int SelectedStar = -1;  // -1 until a star has been selected
  int PanelRow = 0;       // the row of the last click on the panel
};

}  // namespace qvs
