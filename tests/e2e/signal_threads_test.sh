#!/bin/bash
# While a save holds every signal in the program's thread, a signal sent to
# the process must not be taken by another thread instead, whose default
# action (SIGUSR1, SIGQUIT...) would end the process half way through the
# save. So every thread SDL starts, the sound's among them (started by the
# first beep), holds every signal for good.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)
read -r s1x s1y <<<"$(star_pixel "$game/SAVE7.GAM" 1)"
read -r s2x s2y <<<"$(star_pixel "$game/SAVE7.GAM" 2)"
cat >"$E2E_WORK/session" <<SESSION
key 2
screen map
click $s1x $s1y right
click $s2x $s2y
SESSION
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"
grep -q "^tones: [1-9]" "$E2E_WORK/reference/report" || fail "the session does not beep; the test would prove nothing"

start_editor "$game"
play_in_window "$E2E_WORK/session" "$E2E_WORK/reference"

# The sound stays open for a while after the beep; look at once.
held="HUP INT QUIT USR1 USR2 ALRM TERM"
others=0
for status in /proc/"$APP_PID"/task/*/status; do
  tid=$(basename "$(dirname "$status")")
  [ "$tid" = "$APP_PID" ] && continue
  others=$((others + 1))
  name=$(awk '$1 == "Name:" { print $2 }' "$status")
  mask=$(awk '$1 == "SigBlk:" { print $2 }' "$status")
  for signal in $held; do
    bit=$(($(kill -l "$signal") - 1))
    (((0x$mask >> bit) & 1)) || fail "thread $tid ($name) takes SIG$signal (its blocked set is $mask)"
  done
done
[ "$others" -gt 0 ] || fail "qvsedit runs no thread besides its own after a beep; the test would prove nothing"
note "$others thread(s) besides the program's, each holding $held"

# The star picked up is a change not saved: closing asks first.
"$QVS_X11_PROBE" close "$WIN" || true
find_close_question
click_close_question 1
wait_editor_exit
