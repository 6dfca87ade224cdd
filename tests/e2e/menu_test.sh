#!/bin/bash
# The main menu in the real window, 640x480 on an 800x600 desktop: keys
# that are no choice leave it as it is, key 4 shows the credits and any
# key brings the menu back, and key 5 ends the program with status 0, an
# empty screen and the save file as it was.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)
cp "$game/SAVE7.GAM" "$E2E_WORK/original.gam"

cat >"$E2E_WORK/session" <<'SESSION'
screen menu
key 9 x Enter F1 Escape
screen menu-after-ignored-keys
key 4
screen credits
key Space
screen menu-again
SESSION
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"

start_editor "$game"
# On an 800x600 desktop only the 640x480 screen at scale 1 fits.
eval "$(xdotool getwindowgeometry --shell "$WIN")"
[ "$WIDTH"x"$HEIGHT" = 640x480 ] || fail "the window is ${WIDTH}x$HEIGHT on an 800x600 desktop, not 640x480"
play_in_window "$E2E_WORK/session" "$E2E_WORK/reference"

xdotool key 5
wait_editor_exit
[ "$APP_STATUS" -eq 0 ] || fail "key 5 ended with status $APP_STATUS, not 0"
[ ! -s "$E2E_WORK/stdout" ] || fail "key 5 left text on the screen: $(cat "$E2E_WORK/stdout")"
cmp -s "$game/SAVE7.GAM" "$E2E_WORK/original.gam" || fail "the menu changed SAVE7.GAM"
note "key 5: status 0, nothing written"
