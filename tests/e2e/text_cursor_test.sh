#!/bin/bash
# The blinking VGA cursor in the real window: on the text screen an
# underline over the two bottom scan lines of the cell the scripted host
# names, lit for 8 frames of 70 Hz and dark for 8 (about 114 ms each), and
# nothing else on the screen changing; on the graphics screen no cursor.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)

cat >"$E2E_WORK/session" <<'SESSION'
screen menu
key 3
type 12
screen reserve-typed
SESSION
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"
mkdir -p "$E2E_WORK/map-game"
cp "$game/SAVE7.GAM" "$E2E_WORK/map-game/"
printf 'key 2\nwait 100\nsnap %s\n' "$E2E_WORK/reference/map.png" >"$E2E_WORK/map.script"
"$QVSEDIT_RUN" --dir "$E2E_WORK/map-game" "$E2E_WORK/map.script" >/dev/null || fail "no map from qvsedit-run"

# Watches the window for $2 ms against the picture $1; sets ON, OFF,
# OTHER, CHANGES and BETWEEN (the ms between changes).
watch_blink() {
  "$QVS_X11_PROBE" blink "$WIN" "$1" "$2" >"$E2E_WORK/blink" || fail "the blink probe failed on $1"
  read -r _ ON _ OFF _ OTHER _ CHANGES <"$E2E_WORK/blink"
  BETWEEN=$(sed -n 's/^between//p' "$E2E_WORK/blink")
  note "$(basename "$1" .png): lit $ON, dark $OFF, other $OTHER shots; $CHANGES changes, between them:$BETWEEN ms"
}

# Lit and dark in turn, at the VGA's rate, and nothing else.
expect_blinking() {
  watch_blink "$1" 2000
  [ "$OTHER" -eq 0 ] || fail "$1: $OTHER shots showed neither the screen with its cursor lit nor dark"
  { [ "$ON" -gt 0 ] && [ "$OFF" -gt 0 ]; } || fail "$1: the cursor did not blink (lit $ON, dark $OFF)"
  # 2 s hold 17.5 half periods of 114 ms; the median stands up to a busy
  # machine that delays a shot now and then.
  { [ "$CHANGES" -ge 12 ] && [ "$CHANGES" -le 22 ]; } || fail "$1: $CHANGES changes in 2 s, not about 17"
  # shellcheck disable=SC2086  # one interval per word
  median=$(printf '%s\n' $BETWEEN | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  { [ "$median" -ge 95 ] && [ "$median" -le 135 ]; } || fail "$1: $median ms between changes (median), not about 114"
}

start_editor "$game"
expect_blinking "$E2E_WORK/reference/menu.png"
xdotool key 3
xdotool type --delay 60 12
expect_screen "$E2E_WORK/reference/reserve-typed.png"
expect_blinking "$E2E_WORK/reference/reserve-typed.png"
"$QVS_X11_PROBE" snap "$WIN" "$E2E_WORK/window-reserve.png" || true
xdotool key Return
sleep 2.5
xdotool key Return
expect_screen "$E2E_WORK/reference/menu.png"

xdotool key 2
expect_screen "$E2E_WORK/reference/map.png"
watch_blink "$E2E_WORK/reference/map.png" 600
{ [ "$OTHER" -eq 0 ] && [ "$ON" -eq 0 ]; } || fail "the graphics screen showed something else than the map (a cursor?) in $OTHER shots"
xdotool key q
wait_editor_exit
note "the cursor blinks at the scripted host's place on the text screen, and not on the map"
