#pragma once
// Whether SDL's video driver, once started, draws where someone sees it.
// SDL falls back to drivers that draw nowhere when no display is reachable
// (offscreen, dummy); a window there would be a program nobody can see or
// stop, and a message box there is handed to zenity, which only complains
// on standard error. They stay usable when asked for by name.

namespace qvs {

bool VideoDriverShows();

// Before the video driver starts: without a Wayland session, probing for
// one only prints libwayland's complaints; SDL_VIDEODRIVER in the
// environment still overrides this.
void SkipWaylandWithoutASession();

}  // namespace qvs
