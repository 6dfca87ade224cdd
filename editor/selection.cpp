#include "editor/selection.h"

#include "editor/info_panel.h"
#include "editor/map_view.h"
#include "editor/pointer.h"
#include "editor/screen_layout.h"
#include "editor/star_move.h"
#include "editor/star_points.h"
#include "screen/services.h"

namespace qvs {

void DrawSelectionCircle(Pc& pc, const MapScale& map, const Galaxy& galaxy, int star, int colour) {
  const PixelPoint at = GalaxyToPixel(map, galaxy.Place(star));
  DrawCircle(pc, at.x, at.y, kSelectionRadius, colour);
}

void RedrawPanelForSelectedStar(Pc& pc, const NameTables& names, const MapScale& map,
                                Galaxy& galaxy, int star, PanelRedraw why) {
  // An edit may have changed the star's name, colour or owner.
  PublishStarPoints(pc, names, map, galaxy);
  DrawSelectionCircle(pc, map, galaxy, star, kSelectionColour);
  WriteInfoPanel(pc, names, galaxy, star);
  if (why == PanelRedraw::AfterPickUp) {
    if (SomePlaceAccepts(map, galaxy, star)) {
      DrawSelectionCircle(pc, map, galaxy, star, 0);
      MoveSelectedStar(pc, names, map, galaxy, star);
      PublishStarPoints(pc, names, map, galaxy);
      DrawSelectionCircle(pc, map, galaxy, star, kSelectionColour);
      WriteInfoPanel(pc, names, galaxy, star);
    } else {
      // Nowhere to put it down: it stays, selected, and the loop goes on.
      PlayRefusal(pc);
    }
  }
  ShowPointer(pc);
  WaitForRelease(pc);
}

void LeavePanelEditor(Pc& pc) { HidePointer(pc); }

}  // namespace qvs
