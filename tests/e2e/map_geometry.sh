# shellcheck shell=bash
# Where things are on the editor's screen, worked out from a save file
# with the map's own arithmetic. Sourced by the window tests and by
# tools/benchmark; defines functions only.

# The sample galaxy's stars as pixels: "star x y px py" per star, from the
# file itself with the map's own scale (the bounds start at 100/0 and take
# in every star; galaxy 0 maps to pixel 10).
star_pixels() {
  od -An -v -tu1 -w1 "$1" | awk '
    { b[NR - 1] = $1 }
    function word(o,   v) { v = b[o] + 256 * b[o + 1]; return v >= 32768 ? v - 65536 : v }
    END {
      n = b[58070]; minx = 100; maxx = 0; miny = 100; maxy = 0
      for (s = 1; s <= n; s++) {
        x[s] = word(184 * (s - 1) + 12); y[s] = word(184 * (s - 1) + 14)
        if (x[s] > maxx) maxx = x[s]; if (x[s] < minx) minx = x[s]
        if (y[s] > maxy) maxy = y[s]; if (y[s] < miny) miny = y[s]
      }
      sx = 480 / (maxx - minx); sy = 460 / (maxy - miny)
      for (s = 1; s <= n; s++)
        printf "%d %d %d %.0f %.0f\n", s, x[s], y[s], sx * (x[s] - minx) + 10, sy * (y[s] - miny) + 10
      printf "scale %.9g %.9g %d %d\n", sx, sy, minx, miny
    }'
}

# A pixel of the star area whose galaxy point lies at least $3 city-block
# units from every star but star $2: a place a move accepts.
free_place() {
  star_pixels "$1" | awk -v moved="$2" -v margin="$3" '
    $1 == "scale" { sx = $2; sy = $3; minx = $4; miny = $5; next }
    { x[$1] = $2; y[$1] = $3; n = $1 }
    END {
      for (py = 40; py <= 440; py += 10)
        for (px = 40; px <= 460; px += 10) {
          gx = (px - 10) / sx + minx; gy = (py - 10) / sy + miny; ok = 1
          for (s = 1; s <= n && ok; s++) {
            if (s == moved) continue
            d = (gx > x[s] ? gx - x[s] : x[s] - gx) + (gy > y[s] ? gy - y[s] : y[s] - gy)
            if (d < margin) ok = 0
          }
          if (ok) { print px, py; exit }
        }
      exit 1
    }'
}

star_pixel() {
  star_pixels "$1" | awk -v s="$2" '$1 == s { print $4, $5; found = 1 } END { exit !found }'
}

# The panel's text row r, as a pixel line in its middle.
row_y() {
  echo $((16 * ($1 - 1) + 8))
}

