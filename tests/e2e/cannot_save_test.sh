#!/bin/bash
# A game folder where a save cannot be written is told at key 2, before
# any edit, in a box over the map saying what cannot be written and what
# to do; the editing goes on beneath it, and S then fails as before with
# nothing written. Where only SAVE7.BAK cannot be made, S asks whether
# to save without it. A folder where the save works shows no box.
# As root, permissions stop nothing: the folder is made immutable instead.
[ -z "${E2E_WORK:-}" ] || chattr -R -i "$E2E_WORK" 2>/dev/null || true
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)

# Waits for the box titled $1 and closes it with Return; the keyboard then
# goes back to the window.
dismiss_box() {
  BOX=$("$QVS_X11_PROBE" window "$1" 5000) || fail "no box '$1'; stderr: $(cat "$E2E_WORK/stderr")"
  note "the box '$1' shows (window $BOX)"
  sleep 0.2
  xdotool windowfocus "$BOX" 2>/dev/null || true
  sleep 0.1
  xdotool key Return
  "$QVS_X11_PROBE" gone "$1" 5000 || fail "the box '$1' stays once answered"
  sleep 0.3
  xdotool windowfocus "$WIN" 2>/dev/null || true
}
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
dismiss_box "QVSEDIT cannot save here"
grep -q "^qvsedit: a save will fail: No file can be made in this folder" "$E2E_WORK/stderr" ||
  fail "standard error says '$(cat "$E2E_WORK/stderr")'"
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

# Only SAVE7.BAK cannot be made (a folder has its name): told at key 2;
# at S the save asks whether to go on without a backup. Save nothing
# takes the failure end with the file untouched; Save without a backup
# saves as S does.
cp "$E2E_WORK/original" "$game/SAVE7.GAM"
mkdir "$game/SAVE7.BAK"
{ cat "$E2E_WORK/session"; printf 'key S\nkey x\n'; } >"$E2E_WORK/saved-session"
mkdir -p "$E2E_WORK/saved-before"
cp "$E2E_WORK/original" "$E2E_WORK/saved-before/SAVE7.GAM"
(reference_run "$E2E_WORK/saved-session" "$E2E_WORK/saved-before" "$E2E_WORK/saved")  # it sets game=
for answer in nothing without; do
  cp "$E2E_WORK/original" "$game/SAVE7.GAM"
  start_editor "$game"
  xdotool key 2
  dismiss_box "QVSEDIT cannot save here"
  play_in_window "$E2E_WORK/session" "$E2E_WORK/reference"
  xdotool key s
  BOX=$("$QVS_X11_PROBE" window "No backup can be made" 5000) || fail "S asked nothing of the missing backup"
  if [ -n "${QVS_WINDOWS_EXE:-}" ]; then
    # Windows draws the box itself: by keyboard, from Save nothing.
    sleep 0.5
    xdotool windowfocus "$BOX" 2>/dev/null || true
    if [ $answer = without ]; then xdotool key Tab; sleep 0.1; xdotool key space; else xdotool key Return; fi
  else
    buttons=""
    for _ in $(seq 100); do
      buttons=$("$QVS_X11_PROBE" buttons "$BOX" 2>/dev/null) && [ "$(echo "$buttons" | wc -l)" -eq 2 ] && break
      sleep 0.05
    done
    [ "$(echo "$buttons" | wc -l)" -eq 2 ] || fail "the backup question shows no two buttons: $buttons"
    button=1
    [ $answer = without ] && button=2
    read -r bx by bw bh <<<"$(echo "$buttons" | sed -n "${button}p")"
    xdotool mousemove --window "$BOX" $((bx + bw / 2)) $((by + bh / 2))
    sleep 0.1
    xdotool click 1
  fi
  "$QVS_X11_PROBE" gone "No backup can be made" 5000 || fail "the backup question stays once answered"
  if [ $answer = nothing ]; then
    answer_failure_box
    xdotool key space
    wait_editor_exit
    [ "$APP_STATUS" -eq 1 ] || fail "save nothing: status $APP_STATUS, not 1"
    cmp -s "$game/SAVE7.GAM" "$E2E_WORK/original" || fail "save nothing: SAVE7.GAM changed"
    note "only the backup refused, Save nothing: the failure end, the file untouched"
  else
    sleep 1
    xdotool windowfocus "$WIN" 2>/dev/null || true
    xdotool key x
    wait_editor_exit
    [ "$APP_STATUS" -eq 0 ] || fail "save without a backup: status $APP_STATUS, not 0"
    cmp -s "$game/SAVE7.GAM" "$E2E_WORK/saved/game/SAVE7.GAM" || fail "save without a backup: not saved as S saves"
    grep -q "saving without a backup, as asked$" "$E2E_WORK/stderr" || fail "standard error says '$(cat "$E2E_WORK/stderr")'"
    note "only the backup refused, Save without a backup: saved as S saves, status 0"
  fi
  [ -d "$game/SAVE7.BAK" ] || fail "the folder in SAVE7.BAK's place was touched"
done
rmdir "$game/SAVE7.BAK"
cp "$E2E_WORK/original" "$game/SAVE7.GAM"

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
