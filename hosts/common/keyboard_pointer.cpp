/*
 * Turns a key press into a pointer move or click, and puts into words what lies under the pointer.
 * PointerKeyFor keeps no state: the caller passes the present position and the star list and gets
 * back an action to carry out, so the mouse itself is not touched here. PointerPlaceName tries the
 * stars first, then the panel text that ScreenRows reads back, and falls back to a fixed word.
 */
#include "hosts/common/keyboard_pointer.h"

#include <algorithm>
#include <cstdlib>

#include "hosts/common/screen_rows.h"

namespace qvs {

namespace {

constexpr int kStep = 1, kShiftStep = 10;
// A star's symbol reaches three pixels from its centre.
constexpr int kStarReach = 3;
// The panel's text starts at this column (from 0); the map and the
// panel's frame lie left of it.
constexpr int kPanelTextColumn = 64;
// One column left of the text, so the frame beside it counts as panel too. With cells eight pixels
// wide this is x = 504.
constexpr int kPanelFromX = (kPanelTextColumn - 1) * kCellWidth;

PixelPoint Clamped(int x, int y) {
  return {std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1)};
}

// The star whose centre the pointer is on; -1 for none.
int StarAt(PixelPoint at, const std::vector<StarPoint>& stars) {
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (stars[i].at == at) return static_cast<int>(i);
  return -1;
}

// Needs at least one star: the remainder below divides by the count. PointerKeyFor turns an empty
// list away first.
PixelPoint StarStep(PixelPoint now, const std::vector<StarPoint>& stars, int step) {
  const int count = static_cast<int>(stars.size());
  const int here = StarAt(now, stars);
  // The second remainder keeps the index from going negative. With five stars, a step of -1 from
  // star 0 gives -1 % 5 = -1, then (-1 + 5) % 5 = 4, the last star.
  const int next = here < 0 ? 0 : ((here + step) % count + count) % count;
  return Clamped(stars[next].at.x, stars[next].at.y);
}

// A repeat still returns an action, a move to the same spot, so the caller sees the key as the
// pointer's and not as one for the program.
PointerKeyAction ClickUnlessHeld(const KeyPress& press, PointerKeyAction::Kind click,
                                 PixelPoint now) {
  return {press.repeat ? PointerKeyAction::Move : click, now};
}

std::string Trimmed(std::string text) {
  // ScreenRows writes '?' for cells it cannot show, such as frame pieces. They go before the
  // blanks are trimmed, because removing them can bare more blanks: "? Ships ?" becomes " Ships "
  // and then "Ships".
  text.erase(std::remove(text.begin(), text.end(), '?'), text.end());
  auto not_blank = [](char c) { return c != ' '; };
  // In a text of blanks alone the reverse search ends at the front, so this erases the whole text.
  text.erase(std::find_if(text.rbegin(), text.rend(), not_blank).base(), text.end());
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), not_blank));
  return text;
}

}  // namespace

bool PointerKeysWork(const Pc& pc) {
  return pc.mode == ScreenMode::Graphics && pc.mouse.PointerShown() && !pc.status.stars.empty();
}

std::optional<PointerKeyAction> PointerKeyFor(const KeyPress& press, PixelPoint now,
                                              const std::vector<StarPoint>& stars) {
  if (press.ctrl || press.alt) return std::nullopt;
  const int step = press.shift ? kShiftStep : kStep;
  switch (press.key) {
    case HostKey::Left:
      return PointerKeyAction{PointerKeyAction::Move, Clamped(now.x - step, now.y)};
    case HostKey::Right:
      return PointerKeyAction{PointerKeyAction::Move, Clamped(now.x + step, now.y)};
    case HostKey::Up:
      return PointerKeyAction{PointerKeyAction::Move, Clamped(now.x, now.y - step)};
    case HostKey::Down:
      return PointerKeyAction{PointerKeyAction::Move, Clamped(now.x, now.y + step)};
    case HostKey::PageDown:
    case HostKey::PageUp:
      if (stars.empty()) return std::nullopt;
      return PointerKeyAction{PointerKeyAction::Move,
                              StarStep(now, stars, press.key == HostKey::PageDown ? 1 : -1)};
    // A held button is one click, and so is a held key: its repeats
    // leave the pointer where it is.
    case HostKey::Enter:
    case HostKey::KeypadEnter:
      return ClickUnlessHeld(
          press, press.shift ? PointerKeyAction::RightClick : PointerKeyAction::LeftClick, now);
    case HostKey::Space:
      return ClickUnlessHeld(press, PointerKeyAction::LeftClick, now);
    case HostKey::Menu:
      return ClickUnlessHeld(press, PointerKeyAction::RightClick, now);
    default:
      return std::nullopt;
  }
}

std::string PointerPlaceName(const Pc& pc, PixelPoint at) {
  for (const StarPoint& star : pc.status.stars)
    if (std::abs(star.at.x - at.x) <= kStarReach && std::abs(star.at.y - at.y) <= kStarReach)
      return star.description;
  if (at.x >= kPanelFromX) {
    const std::vector<std::string> rows = ScreenRows(pc);
    const std::size_t row = static_cast<std::size_t>(at.y / kCellHeight);
    // Rows come without trailing blanks, so a row may end before the panel's column, and substr
    // would throw for a start past the end.
    if (row < rows.size() && rows[row].size() > kPanelTextColumn) {
      std::string text = Trimmed(rows[row].substr(kPanelTextColumn));
      if (!text.empty()) return text;
    }
    return "Panel";
  }
  return "Map";
}

}  // namespace qvs
