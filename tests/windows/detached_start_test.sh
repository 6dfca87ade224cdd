#!/bin/bash
# qvsedit.exe started as Explorer starts it, with no console and no
# standard handles: the window works, and a normal end (menu key 5) is
# status 0, though its last screen has nowhere to go.
. "$(dirname "$0")/../e2e/lib.sh"
: "${QVS_DETACHED_START:?}"

start_x_server
game=$(make_game_dir game)
start_editor "$game"
xdotool key 5
wait_editor_exit
[ "$APP_STATUS" -eq 0 ] || fail "key 5 with no console ended with status $APP_STATUS, not 0"
note "no console: the menu shown, key 5 ends with status 0"
