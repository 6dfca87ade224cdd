#!/bin/bash
# Started with no folder where there is no save file, the editor asks for
# the game folder in the desktop's dialog (zenity here, driven by X input):
# a folder without a save file is refused with a sentence and asked for
# again, the chosen one is opened and remembered in the settings file, the
# next start opens it without asking, Cancel starts where it was, and a
# folder named on the command line never asks. --no-settings reads and
# writes nothing.
. "$(dirname "$0")/lib.sh"

command -v zenity >/dev/null || fail "zenity is not installed (tools/install-deps test)"
# No session bus, so no desktop portal: the dialog is zenity's.
unset DBUS_SESSION_BUS_ADDRESS
XDG_RUNTIME_DIR=$E2E_WORK/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
export E2E_SETTINGS=1
settings=$XDG_CONFIG_HOME/qvsedit/settings.ini
dialog_title="Where is the Quelvast game folder (the one holding SAVE7.GAM)?"

start_x_server 1024x768
start_window_manager
game=$(make_game_dir game)
mkdir -p "$E2E_WORK/start" "$E2E_WORK/empty"

# Starts qvsedit in $1 with the arguments after it, leaving the window to
# be found later (a dialog may come first).
start_plain() {
  app_dir=$1
  shift
  (cd "$app_dir" && exec "$QVSEDIT" "$@") >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
  APP_PID=$!
  echo "$APP_PID" >"$E2E_WORK/app.pid"
}

# Types the folder $1 into the open dialog's location and takes it.
choose_in_dialog() {
  dialog=$("$QVS_X11_PROBE" window "$dialog_title" 15000) || fail "no folder dialog"
  sleep 0.5
  xdotool windowfocus "$dialog" 2>/dev/null || true
  sleep 0.2
  xdotool key ctrl+l
  sleep 0.3
  xdotool type --delay 10 "$1/"
  sleep 0.5
  xdotool key Return
}

cancel_dialog() {
  dialog=$("$QVS_X11_PROBE" window "$dialog_title" 15000) || fail "no folder dialog"
  sleep 0.5
  xdotool windowfocus "$dialog" 2>/dev/null || true
  sleep 0.2
  xdotool key Escape
}

find_editor_window() {
  WIN=$("$QVS_X11_PROBE" window QVSEDIT 10000) || fail "no QVSEDIT window; stderr: $(cat "$E2E_WORK/stderr")"
  xdotool windowfocus "$WIN" 2>/dev/null || true
  expect_screen "$(menu_picture)"
}

quit_from_menu() {
  xdotool key 5
  wait_editor_exit
  [ "$APP_STATUS" -eq 0 ] || fail "$1: key 5 ended with status $APP_STATUS"
}

# A folder without a save file is refused, then the game folder is taken.
start_plain "$E2E_WORK/start"
choose_in_dialog "$E2E_WORK/empty"
refusal=$("$QVS_X11_PROBE" window QVSEDIT 10000) || fail "no sentence refusing the empty folder"
grep -qx "qvsedit: The folder $E2E_WORK/empty holds no SAVE7.GAM. Choose the game's folder, the one holding SAVE7.GAM, or Cancel to start without one." \
  "$E2E_WORK/stderr" || fail "the refusal said '$(cat "$E2E_WORK/stderr")'"
sleep 0.3
xdotool windowfocus "$refusal" 2>/dev/null || true
sleep 0.1
xdotool key Return
choose_in_dialog "$game"
find_editor_window
expect_title "QVSEDIT – game"
xdotool key F12
sleep 0.2
quit_from_menu "the chosen folder"
grep -qx "game-folder=$game" "$settings" || fail "the folder is not remembered: $(cat "$settings")"
grep -qx "scale=fill" "$settings" || fail "F12's choice is not remembered: $(cat "$settings")"
note "a folder without a save file refused in the dialog's loop, the game folder opened and remembered"

# The next start opens the remembered folder at once, filling the window.
start_plain "$E2E_WORK/start"
find_editor_window_fill() {
  WIN=$("$QVS_X11_PROBE" window QVSEDIT 10000) || fail "no QVSEDIT window; stderr: $(cat "$E2E_WORK/stderr")"
  xdotool windowfocus "$WIN" 2>/dev/null || true
  SCALE=fill expect_screen "$(menu_picture)"
}
find_editor_window_fill
expect_title "QVSEDIT – game"
"$QVS_X11_PROBE" gone "$dialog_title" 100 || fail "the dialog showed though a folder was remembered"
quit_from_menu "the remembered folder"
note "the remembered folder opened without a dialog, at the remembered scale"

# --no-settings: the dialog asks (nothing is read), and nothing is written.
cp "$settings" "$E2E_WORK/settings.before"
start_plain "$E2E_WORK/start" --no-settings --scale whole
cancel_dialog
find_editor_window
expect_title "QVSEDIT – start"
quit_from_menu "--no-settings"
cmp -s "$settings" "$E2E_WORK/settings.before" || fail "--no-settings changed the settings file"
note "--no-settings: nothing read (the dialog asks), nothing written"

# The remembered folder lost its save file: the dialog asks; Cancel starts
# in the folder it was started in.
mv "$game/SAVE7.GAM" "$E2E_WORK/SAVE7.GAM.away"
start_plain "$E2E_WORK/start"
cancel_dialog
WIN=$("$QVS_X11_PROBE" window QVSEDIT 10000) || fail "no window after Cancel"
expect_title "QVSEDIT – start"
quit_from_menu "Cancel"
mv "$E2E_WORK/SAVE7.GAM.away" "$game/SAVE7.GAM"
note "a remembered folder without its save file asks again; Cancel starts where it was"

# A folder named on the command line never asks, even one without a save file.
start_plain "$E2E_WORK/start" "$E2E_WORK/empty"
find_editor_window_fill
expect_title "QVSEDIT – empty"
"$QVS_X11_PROBE" gone "$dialog_title" 100 || fail "the dialog showed for a folder on the command line"
quit_from_menu "a folder on the command line"
note "a folder on the command line: no dialog"
