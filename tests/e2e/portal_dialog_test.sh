#!/bin/bash
# Where the session has a desktop portal, the folder is asked for through
# its file chooser (a stand-in here, on a session bus of the test's own,
# answering at once): asked for a folder, with the dialog's title; the
# chosen game folder opens; Cancel starts where the editor was started.
. "$(dirname "$0")/lib.sh"
: "${QVS_FAKE_PORTAL:?}"

command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed (tools/install-deps test)"
DBUS_PID="" PORTAL_PID=""
end_bus() {
  if [ -n "$PORTAL_PID" ]; then kill "$PORTAL_PID" 2>/dev/null; wait "$PORTAL_PID" 2>/dev/null || true; fi
  if [ -n "$DBUS_PID" ]; then kill "$DBUS_PID" 2>/dev/null; wait "$DBUS_PID" 2>/dev/null || true; fi
  PORTAL_PID="" DBUS_PID=""
}
trap 'status=$?; end_bus; (exit $status); cleanup' EXIT

start_x_server
game=$(make_game_dir game)
mkdir -p "$E2E_WORK/start"
dbus-daemon --session --nofork --print-address=1 >"$E2E_WORK/bus" 2>"$E2E_WORK/bus.log" &
DBUS_PID=$!
for _ in $(seq 100); do [ -s "$E2E_WORK/bus" ] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_WORK/bus")
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "no session bus: $(cat "$E2E_WORK/bus.log")"
export DBUS_SESSION_BUS_ADDRESS

# Starts the stand-in answering $1, then the editor with no folder.
run_with_portal() {
  "$QVS_FAKE_PORTAL" "$1" >"$E2E_WORK/portal.out" 2>"$E2E_WORK/portal.err" &
  PORTAL_PID=$!
  for _ in $(seq 100); do grep -qx ready "$E2E_WORK/portal.out" 2>/dev/null && break; sleep 0.05; done
  grep -qx ready "$E2E_WORK/portal.out" || fail "the stand-in portal did not start: $(cat "$E2E_WORK/portal.err")"
  start_editor "$E2E_WORK/start"
  grep -qx "title=Where is the Quelvast game folder (the one holding SAVE7.GAM)? directory=yes" \
    "$E2E_WORK/portal.out" || fail "the portal was asked: $(cat "$E2E_WORK/portal.out")"
}

run_with_portal "$game"
expect_title "QVSEDIT – game"
# Loaded for the dialog, when it was wanted.
grep -q 'libgio-2\.0' "/proc/$APP_PID/maps" || fail "the portal was asked without GIO loaded?"
# GLib's threads (gdbus, gmain) stay on after the dialog; a stop signal
# one of them took during a save would end the process half way.
others=$(expect_threads_hold_stop_signals "after the dialog") || exit 1
note "after the portal's dialog, $others other thread(s), each holding every stop signal"
xdotool key 5
wait_editor_exit
[ "$APP_STATUS" -eq 0 ] || fail "key 5 ended with status $APP_STATUS"
kill "$PORTAL_PID"
wait "$PORTAL_PID" 2>/dev/null || true
PORTAL_PID=""
note "the portal's file chooser asked for a folder; the chosen game folder opened"

run_with_portal --cancel
expect_title "QVSEDIT – start"
xdotool key 5
wait_editor_exit
note "Cancel in the portal's chooser: the editor starts where it was started"
