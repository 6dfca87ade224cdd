/*
 * Rebuilds pc.status.stars from the galaxy, pairing each star's pixel with a one-line description
 * cleaned by Readable. The list is a copy, so it goes stale after an edit or a move until
 * PublishStarPoints runs again.
 */
#include "editor/star_points.h"

#include <algorithm>
#include <string>

#include "editor/info_panel.h"
#include "editor/map_view.h"

namespace qvs {

namespace {

// As the panel shows it, blanks trimmed: code 0 as a blank, a byte no
// reader can say as '?'.
std::string Readable(std::string text) {
  for (char& c : text) {
    // Zero is tested first, or the range check would make it '?'. Where char is signed, bytes from
    // 128 up are negative and fall under 32.
    if (c == 0) {
      c = ' ';
    } else if (c < 32 || c > 126) {
      c = '?';
    }
  }
  auto not_blank = [](char c) { return c != ' '; };
  text.erase(std::find_if(text.rbegin(), text.rend(), not_blank).base(), text.end());
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), not_blank));
  return text;
}

}  // namespace

void PublishStarPoints(Pc& pc, const NameTables& names, const MapScale& map, const Galaxy& galaxy) {
  std::vector<StarPoint>& stars = pc.status.stars;
  stars.clear();
  const int colour_row = FieldNumber(StarField::StarColour);
  const int owner_row = FieldNumber(StarField::Owner);
  // Stars count from 1, so star s lands at index s - 1.
  for (int s = 1; s <= galaxy.StarCount; ++s) {
    std::string description =
        Readable(galaxy.StarNames[s]) + ", " +
        Readable(PanelValueText(names, colour_row, galaxy.Star(colour_row, s))) + ", " +
        Readable(PanelValueText(names, owner_row, galaxy.Star(owner_row, s)));
    stars.push_back({GalaxyToPixel(map, galaxy.Place(s)), std::move(description)});
  }
}

}  // namespace qvs
