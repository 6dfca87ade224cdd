#!/bin/bash
# A game folder where a save cannot be written is told at key 2, before
# any edit, in a box over the map saying what cannot be written and what
# to do; the editing goes on beneath it, and S then fails as before with
# nothing written. A folder where the save works shows no box.
# As root, permissions stop nothing: the folder is made immutable instead.
[ -z "${E2E_WORK:-}" ] || chattr -R -i "$E2E_WORK" 2>/dev/null || true
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)
cp "$game/SAVE7.GAM" "$E2E_WORK/original"
if [ "$(id -u)" -eq 0 ]; then
  chattr +i "$game" 2>/dev/null || { note "SKIP: root, and no immutable folders here"; exit 0; }
  unlock() { chattr -i "$game"; }
else
  chmod 555 "$game"
  unlock() { chmod 755 "$game"; }
fi
# Left locked, the folder could not be removed after a failure.
unlock_then_clean_up() {
  ended=$?
  unlock 2>/dev/null || true
  (exit "$ended")
  cleanup
}
trap unlock_then_clean_up EXIT
if touch "$game/probe" 2>/dev/null; then rm -f "$game/probe"; fail "the folder could not be made unwritable"; fi

write_editing_session "$game" >"$E2E_WORK/session"
unlock
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"
if [ "$(id -u)" -eq 0 ]; then chattr +i "$game"; else chmod 555 "$game"; fi

start_editor "$game"
xdotool key 2
BOX=$("$QVS_X11_PROBE" window "QVSEDIT cannot save here" 5000) || fail "no box at key 2 in an unwritable folder"
note "the box shows at key 2 (window $BOX)"
grep -q "^qvsedit: a save will fail: No file can be made in this folder" "$E2E_WORK/stderr" ||
  fail "standard error says '$(cat "$E2E_WORK/stderr")'"
xdotool windowfocus "$BOX" 2>/dev/null || true
sleep 0.2
xdotool key Return
sleep 0.3
xdotool windowfocus "$WIN" 2>/dev/null || true
# The editing goes on as in any folder.
play_in_window "$E2E_WORK/session" "$E2E_WORK/reference"
xdotool key s
answer_failure_box
xdotool key space
wait_editor_exit
[ "$APP_STATUS" -eq 1 ] || fail "S in the unwritable folder ended with status $APP_STATUS, not 1"
cmp -s "$game/SAVE7.GAM" "$E2E_WORK/original" || fail "SAVE7.GAM changed"
unlock
[ "$(cd "$game" && ls -A)" = SAVE7.GAM ] || fail "the folder holds $(cd "$game" && ls -A)"
note "unwritable folder: told at key 2, S then wrote nothing"

# A writable folder: no box, nothing left behind by the look.
start_editor "$game"
xdotool key 2
if "$QVS_X11_PROBE" window "QVSEDIT cannot save here" 1500 >/dev/null 2>&1; then
  fail "a box in a folder where the save works"
fi
[ "$(cd "$game" && ls -A)" = SAVE7.GAM ] || fail "the look left $(cd "$game" && ls -A)"
[ ! -s "$E2E_WORK/stderr" ] || fail "standard error says '$(cat "$E2E_WORK/stderr")'"
kill -s TERM "$APP_PID"
wait_editor_exit
note "writable folder: no box, nothing left behind"
