#!/bin/bash
# A wrong argument (a README.TXT dropped onto the program) opens no window,
# but says why in a box as well as on standard error; closing the box ends
# the program with status 2, as before.
. "$(dirname "$0")/lib.sh"

start_x_server
start_window_manager
mkdir -p "$E2E_WORK/folder"
echo "not a save file" >"$E2E_WORK/folder/README.TXT"

(cd "$E2E_WORK/folder" && exec "$QVSEDIT" README.TXT) >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
APP_PID=$!
echo "$APP_PID" >"$E2E_WORK/app.pid"
answer_failure_box
wait_editor_exit
[ "$APP_STATUS" -eq 2 ] || fail "a wrong argument: status $APP_STATUS, not 2"
grep -q "^qvsedit: 'README.TXT' is neither a folder nor a file named save7.gam$" "$E2E_WORK/stderr" ||
  fail "a wrong argument: standard error is '$(cat "$E2E_WORK/stderr")'"
[ ! -s "$E2E_WORK/stdout" ] || fail "a wrong argument printed '$(cat "$E2E_WORK/stdout")'"
"$QVS_X11_PROBE" gone "QVSEDIT failed" 5000 || fail "the box stays after the end"
note "a wrong argument: the reason in a box, closing it ends with status 2"
