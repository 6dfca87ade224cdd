#!/bin/bash
# Closing the window as a window manager's close button does (a
# WM_DELETE_WINDOW request) ends the program with status 0, writes nothing
# and prints nothing (the program did not end by itself), wherever the
# session stands: in the editing loop after edits,
# in a choice menu, in a typed entry, and with a star picked up.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)
cp "$game/SAVE7.GAM" "$E2E_WORK/original.gam"

write_editing_session "$game" >"$E2E_WORK/session"
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"

# The screen after which the window is closed, and what stands open then.
moments="
star-1-moved   editing-loop-after-edits
environment-menu  choice-menu
size-entry-open   typed-entry
move-prompt       star-picked-up
"

while read -r screen what; do
  [ -n "$screen" ] || continue
  cp "$E2E_WORK/original.gam" "$game/SAVE7.GAM"
  session_until "$E2E_WORK/session" "$screen" >"$E2E_WORK/session-$what"

  start_editor "$game"
  play_in_window "$E2E_WORK/session-$what" "$E2E_WORK/reference"
  "$QVS_X11_PROBE" close "$WIN" || fail "$what: could not send the close request"
  wait_editor_exit

  [ "$APP_STATUS" -eq 0 ] || fail "$what: closing ended with status $APP_STATUS, not 0"
  cmp "$game/SAVE7.GAM" "$E2E_WORK/original.gam" || fail "$what: closing the window changed SAVE7.GAM"
  [ ! -s "$E2E_WORK/stdout" ] || fail "$what: closing the window printed '$(cat "$E2E_WORK/stdout")'"
  note "closed in the $what: status 0, SAVE7.GAM unchanged"
done <<<"$moments"

# Closed on the text menu: the menu is the program's screen, but the program
# did not end by itself, so it is not printed.
start_editor "$game"
"$QVS_X11_PROBE" close "$WIN" || fail "menu: could not send the close request"
wait_editor_exit
[ "$APP_STATUS" -eq 0 ] || fail "menu: closing ended with status $APP_STATUS, not 0"
[ ! -s "$E2E_WORK/stdout" ] || fail "menu: closing the window printed '$(cat "$E2E_WORK/stdout")'"
note "closed on the menu: status 0, nothing printed"
