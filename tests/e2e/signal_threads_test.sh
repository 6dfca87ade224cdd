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
others=$(expect_threads_hold_stop_signals "after a beep") || exit 1
note "$others thread(s) besides the program's, each holding every stop signal"

# The star picked up is a change not saved: closing asks first.
"$QVS_X11_PROBE" close "$WIN" || true
find_close_question
click_close_question 1
wait_editor_exit
