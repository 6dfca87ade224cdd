#!/bin/bash
# Started with standard input, output or error closed (as some launchers
# do), qvsedit must not let the next files it opens take those numbers: the
# save file would become descriptor 2 and take in Xlib's complaint when the
# X connection drops, or the last screen would go into the X socket. For
# each combination of closed descriptors, the X server is killed in the
# middle of a session: the program ends, and SAVE7.GAM is byte for byte as
# it was, alone in its folder.
. "$(dirname "$0")/lib.sh"

# qvsedit in the directory $1 with the descriptors in $2 (digits) closed;
# the others go to the test's files as usual.
start_editor_closing() {
  app_dir=$1 closed=$2
  (
    cd "$app_dir"
    exec >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" </dev/null
    case $closed in *0*) exec 0<&- ;; esac
    case $closed in *1*) exec 1>&- ;; esac
    case $closed in *2*) exec 2>&- ;; esac
    exec "$QVSEDIT"
  ) &
  APP_PID=$!
  echo "$APP_PID" >"$E2E_WORK/app.pid"
  WIN=$("$QVS_X11_PROBE" window QVSEDIT 10000) || fail "closed $closed: no QVSEDIT window"
  xdotool windowfocus "$WIN" 2>/dev/null || true
  xdotool mousemove --window "$WIN" 320 470
  expect_screen "$(menu_picture)"
}

for closed in 0 1 2 01 02 12 012; do
  start_x_server
  game=$(make_game_dir "closed-$closed")
  cp "$game/SAVE7.GAM" "$E2E_WORK/original-$closed"
  read -r px py <<<"$(star_pixel "$game/SAVE7.GAM" 1)"
  cat >"$E2E_WORK/session-$closed" <<SESSION
key 2
screen map
click $px $py
click 560 $(row_y 4)
type 77
key Enter
screen edited
SESSION
  reference_run "$E2E_WORK/session-$closed" "$game" "$E2E_WORK/reference-$closed"

  start_editor_closing "$game" "$closed"
  play_in_window "$E2E_WORK/session-$closed" "$E2E_WORK/reference-$closed"

  # The X server goes away under the running session.
  kill -KILL "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  kill "$WATCHDOG_PID" 2>/dev/null || true
  wait "$WATCHDOG_PID" 2>/dev/null || true
  WATCHDOG_PID=""
  wait_editor_exit

  cmp "$game/SAVE7.GAM" "$E2E_WORK/original-$closed" ||
    fail "descriptors $closed closed: SAVE7.GAM changed when the X server went away"
  [ "$(cd "$game" && ls -A)" = SAVE7.GAM ] || fail "descriptors $closed closed: the folder holds $(cd "$game" && ls -A)"
  note "descriptors $closed closed, X server killed: qvsedit ended (status $APP_STATUS), SAVE7.GAM as it was"
done
