# shellcheck shell=bash
# Where things are on the editor's screen, from the program's own code:
# qvsedit-probe ($QVSEDIT_PROBE, or the one beside $QVSEDIT_RUN). Sourced
# by the window tests and by tools/benchmark; defines functions only.

probe() {
  "${QVSEDIT_PROBE:-$(dirname "${QVSEDIT_RUN:?}")/qvsedit-probe}" "$@"
}

# "star px py" per star of the save file $1.
star_pixels() {
  probe stars "$1"
}

# "px py": where star $2 of the save file $1 is drawn.
star_pixel() {
  probe star "$1" "$2"
}

# "px py": a pixel of the star area whose galaxy point lies at least $3
# city-block units from every star but star $2: a place a move accepts.
free_place() {
  probe free-place "$1" "$2" "$3"
}

# The panel's text row r, as a pixel line in its middle.
row_y() {
  probe row "$1"
}
