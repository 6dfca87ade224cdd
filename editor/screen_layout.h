#pragma once
// Where the editing session's screen puts things: the map on the left, the
// panel on the right with its information area above the help box.
#include "pc/display.h"

namespace qvs {

// Frames, in colour kFrameColour.
inline constexpr int kMapFrameRight = 500;
inline constexpr int kPanelFrameLeft = 502;
inline constexpr int kFrameColour = 4;

// Inside the panel frame: a click from here on is a panel click.
inline constexpr int kPanelInteriorLeft = kPanelFrameLeft + 1;
inline constexpr int kPanelInteriorRight = kScreenWidth - 2;
inline constexpr int kInfoAreaTop = 1, kInfoAreaBottom = 319;
inline constexpr int kHelpBoxTop = kInfoAreaBottom + 1, kHelpBoxBottom = kScreenHeight - 2;
inline constexpr int kHelpBoxColour = 1;

// The panel's text: one item per row from kPanelColumn.
inline constexpr int kPanelColumn = 65;
inline constexpr int kFirstItemRow = 2, kLastItemRow = 12;

// The pixels stars are drawn in; galaxy bounds map onto its edges.
inline constexpr int kStarAreaLeft = 10, kStarAreaTop = 10;
inline constexpr int kStarAreaRight = 490, kStarAreaBottom = 470;

inline constexpr int kSelectionRadius = 5, kSelectionColour = 10;

}  // namespace qvs
