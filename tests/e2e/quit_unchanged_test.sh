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
play_in_window "$E2E_WORK/session" "$E2E_WORK/reference"
xdotool key q
wait_editor_exit

[ "$APP_STATUS" -eq 0 ] || fail "Q ended with status $APP_STATUS, not 0"
[ ! -s "$E2E_WORK/stdout" ] || fail "Q left text on the screen: $(cat "$E2E_WORK/stdout")"
cmp "$game/SAVE7.GAM" "$E2E_WORK/original.gam" || fail "Q after edits changed SAVE7.GAM"
[ ! -e "$game/SAVE7.BAK" ] || fail "Q made a backup although nothing was written"
note "Q: status 0, SAVE7.GAM unchanged, no backup"
