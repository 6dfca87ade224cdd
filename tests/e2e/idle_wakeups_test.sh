#!/bin/bash
# Idle on the map, with nothing due (no tone, no pause, no blinking
# cursor on the graphics screen), the window host sleeps until an event:
# at most one wake-up a second, counted as the context switches of all
# its threads. A stop signal still ends it at once, since the signal
# arrives as an event, not by polling.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)
read -r s1x s1y <<<"$(star_pixel "$game/SAVE7.GAM" 1)" || fail "no star 1"

cat >"$E2E_WORK/session" <<SESSION
key 2
screen map
click $s1x $s1y
move 250 250
screen star-1-selected
SESSION
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"

start_editor "$game"
play_in_window "$E2E_WORK/session" "$E2E_WORK/reference"

switches() {
  cat /proc/"$APP_PID"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches:/ { t += $2 } END { print t + 0 }'
}
sleep 1
before=$(switches)
sleep 4
after=$(switches)
woke=$((after - before))
note "idle on the map: $woke wake-ups in 4 s"
[ "$woke" -le 4 ] || fail "idle on the map the host woke $woke times in 4 s, more than once a second"

started=$(date +%s%N)
kill -s TERM "$APP_PID"
wait_editor_exit
took_ms=$((($(date +%s%N) - started) / 1000000))
[ "$took_ms" -lt 2000 ] || fail "SIGTERM while idle took $took_ms ms to end qvsedit"
note "SIGTERM while asleep: ended after $took_ms ms"
