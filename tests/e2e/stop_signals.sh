#!/bin/bash
# Stopping qvsedit from outside during an editing session: SIGINT, SIGTERM
# and SIGHUP end it at its next poll with nothing written and nothing on
# standard output, with the shell's status for the signal (128 + its
# number); a save already under way finishes whole first, and SIGKILL
# leaves the file as it was, since nothing is written before S.
. "$(dirname "$0")/lib.sh"

start_x_server

# One edited star, not yet saved: the size of star 1 typed in.
edit_session() {
  read -r px py < <(star_pixel "$1" 1) || fail "no star 1 in $1"
  cat <<SESSION
key 2
screen map
click $px $py
click 560 $(row_y 4)
type 77
key Enter
screen edited
SESSION
}

# Plays the edit in a fresh game directory $1 and leaves the editor running.
edit_in_window() {
  game=$(make_game_dir "$1")
  cp "$game/SAVE7.GAM" "$E2E_WORK/$1.original"
  edit_session "$game/SAVE7.GAM" >"$E2E_WORK/$1.session"
  reference_run "$E2E_WORK/$1.session" "$game" "$E2E_WORK/$1.reference"
  start_editor "$game"
  play_in_window "$E2E_WORK/$1.session" "$E2E_WORK/$1.reference"
}

for case in "INT 130" "TERM 143" "HUP 129"; do
  read -r signal status <<<"$case"
  edit_in_window "sig$signal"
  kill -s "$signal" "$APP_PID"
  wait_editor_exit
  [ "$APP_STATUS" -eq "$status" ] || fail "SIG$signal ended qvsedit with status $APP_STATUS, not $status"
  cmp -s "$game/SAVE7.GAM" "$E2E_WORK/sig$signal.original" ||
    fail "SIG$signal during a session changed SAVE7.GAM"
  [ ! -s "$E2E_WORK/stdout" ] || fail "SIG$signal: qvsedit printed '$(cat "$E2E_WORK/stdout")'"
  [ ! -e "$game/SAVE7.BAK" ] || fail "SIG$signal: a backup was made with nothing saved"
  note "SIG$signal: ended at once with status $status, nothing written, nothing printed"
done

edit_in_window sigKILL
kill -s KILL "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""
cmp -s "$game/SAVE7.GAM" "$E2E_WORK/sigKILL.original" || fail "SIGKILL during a session changed SAVE7.GAM"
note "SIGKILL: the file is as it was"

# S and SIGTERM at once: the signal is seen at a poll, and the save polls
# only once every marked star is written and the file closed, so the file
# holds either nothing new or the whole save, never a part of it.
edit_in_window saving
mkdir -p "$E2E_WORK/saving.before"
cp "$E2E_WORK/saving.original" "$E2E_WORK/saving.before/SAVE7.GAM"
{ cat "$E2E_WORK/saving.session"; printf 'key S\nkey x\n'; } >"$E2E_WORK/saving.full"
reference_run "$E2E_WORK/saving.full" "$E2E_WORK/saving.before" "$E2E_WORK/saving.saved"
saved="$E2E_WORK/saving.saved/game/SAVE7.GAM"
cmp -s "$saved" "$E2E_WORK/saving.original" && fail "the reference session saved nothing"
xdotool key S
kill -s TERM "$APP_PID"
wait_editor_exit
[ "$APP_STATUS" -eq 143 ] || fail "SIGTERM after S ended qvsedit with status $APP_STATUS, not 143"
if cmp -s "$game/SAVE7.GAM" "$E2E_WORK/saving.original"; then
  [ ! -e "$game/SAVE7.BAK" ] || fail "S and SIGTERM: nothing saved, but a backup made"
  note "S and SIGTERM: the signal came first, nothing written"
elif cmp -s "$game/SAVE7.GAM" "$saved"; then
  cmp -s "$game/SAVE7.BAK" "$E2E_WORK/saving.original" || fail "S and SIGTERM: SAVE7.BAK is not the file before the save"
  said="qvsedit: SAVE7.GAM saved; stopped by SIGTERM"
  [ "$(cat "$E2E_WORK/stderr")" = "$said" ] ||
    fail "S and SIGTERM: saved, but standard error is '$(cat "$E2E_WORK/stderr")', not '$said'"
  note "S and SIGTERM: the save finished whole, the file before it in SAVE7.BAK"
else
  fail "S and SIGTERM left a part of the save in SAVE7.GAM"
fi
