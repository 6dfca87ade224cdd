#pragma once
// Points printed as "(x, y)" in failure messages instead of as raw bytes.
// GoogleTest finds these by argument-dependent lookup, so they live in the
// points' own namespace.
#include <ostream>

#include "savegame/galaxy.h"
#include "pc/display.h"

namespace qvs {

inline std::ostream& operator<<(std::ostream& out, const PixelPoint& p) {
  return out << "pixel (" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const GalaxyPoint& p) {
  return out << "galaxy (" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const PixelPoint& p, std::ostream* out) { *out << p; }
inline void PrintTo(const GalaxyPoint& p, std::ostream* out) { *out << p; }

}  // namespace qvs
