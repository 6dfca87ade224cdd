#!/bin/bash
# qvsedit.exe started with no folder where there is no save file asks for
# the game folder in the system's folder picker: a folder typed into it is
# opened, and Cancel starts in the folder it was started in. Driven by X
# input under Wine, with openbox giving the dialog its focus.
. "$(dirname "$0")/../e2e/lib.sh"

dialog_title="Where is the Quelvast game folder (the one holding SAVE7.GAM)?"
# The picker is slow to appear the first time Wine shows it.
PICKER_TIMEOUT_MS=60000

start_x_server 1024x768
start_window_manager
game=$(make_game_dir game)
mkdir -p "$E2E_WORK/start"

start_asking() {
  (cd "$E2E_WORK/start" && exec "$QVSEDIT" --no-settings) >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
  APP_PID=$!
  echo "$APP_PID" >"$E2E_WORK/app.pid"
  dialog=$("$QVS_X11_PROBE" window "$dialog_title" "$PICKER_TIMEOUT_MS") ||
    fail "no folder picker; stderr: $(cat "$E2E_WORK/stderr")"
  sleep 1
  xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog" 2>/dev/null || true
  sleep 0.3
}

find_window_and_quit() {
  WIN=$("$QVS_X11_PROBE" window QVSEDIT 20000) || fail "no QVSEDIT window after the picker"
  expect_title "$1"
  xdotool windowactivate --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN" 2>/dev/null || true
  xdotool mousemove --window "$WIN" 320 470
  expect_screen "$(menu_picture)"
  xdotool key 5
  wait_editor_exit
  [ "$APP_STATUS" -eq 0 ] || fail "key 5 ended with status $APP_STATUS"
}

# Wine's drive Z: is the Linux root.
start_asking
xdotool type --delay 20 "Z:${game//\//\\}"
sleep 0.3
xdotool key Return
find_window_and_quit "QVSEDIT – game"
note "the folder typed into the picker opened"

start_asking
xdotool key Escape
find_window_and_quit "QVSEDIT – start"
note "Cancel started where it was"
