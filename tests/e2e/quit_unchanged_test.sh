#!/bin/bash
# Q after a whole editing session ends the program with status 0 and
# leaves SAVE7.GAM exactly as it was, although every kind of edit was made.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)
cp "$game/SAVE7.GAM" "$E2E_WORK/original.gam"

write_editing_session "$game" >"$E2E_WORK/session"
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"

start_editor "$game"
# GLib, GObject and GIO serve only the folder dialog: a start that asks
# for no folder loads none of them.
if grep -E 'lib(glib|gobject|gio)-2\.0' "/proc/$APP_PID/maps" >/dev/null 2>&1; then
  fail "a start in a game folder loaded GLib: $(grep -oE 'lib(glib|gobject|gio)-2\.0[^ ]*' "/proc/$APP_PID/maps" | sort -u)"
fi
play_in_window "$E2E_WORK/session" "$E2E_WORK/reference"
xdotool key q
wait_editor_exit

[ "$APP_STATUS" -eq 0 ] || fail "Q ended with status $APP_STATUS, not 0"
[ ! -s "$E2E_WORK/stdout" ] || fail "Q left text on the screen: $(cat "$E2E_WORK/stdout")"
cmp "$game/SAVE7.GAM" "$E2E_WORK/original.gam" || fail "Q after edits changed SAVE7.GAM"
[ ! -e "$game/SAVE7.BAK" ] || fail "Q made a backup although nothing was written"
note "Q: status 0, SAVE7.GAM unchanged, no backup"
