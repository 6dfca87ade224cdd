#!/bin/bash
# A per-user install (`cmake --install --prefix ~/.local`) puts the
# programs in ~/.local/games, which is not on Debian's PATH: its launcher
# still starts the editor, as the desktop starts it ("Open with QVSEDIT"
# on a SAVE7.GAM, through gio), with a PATH that lacks that folder.
. "$(dirname "$0")/lib.sh"

start_x_server
home=$E2E_WORK/home
build=$(dirname "$QVSEDIT")
cmake --install "$build" --prefix "$home/.local" >"$E2E_WORK/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$E2E_WORK/install.log")"
entry=$home/.local/share/applications/qvsedit.desktop
grep -qx "Exec=$home/.local/games/qvsedit %f" "$entry" || fail "the launcher reads: $(cat "$entry")"
game=$(make_game_dir game)

(cd / && HOME=$home PATH=/usr/bin:/bin exec gio launch "$entry" "$game/SAVE7.GAM") \
  >"$E2E_WORK/gio.out" 2>&1 || fail "gio launch failed: $(cat "$E2E_WORK/gio.out")"
WIN=$("$QVS_X11_PROBE" window QVSEDIT 10000) || fail "the launcher started no window: $(cat "$E2E_WORK/gio.out")"
# Not this shell's child: followed by its process id.
APP_PID=$(xdotool getwindowpid "$WIN")
echo "$APP_PID" >"$E2E_WORK/app.pid"
note "the launcher started qvsedit (pid $APP_PID, window $WIN)"
expect_title "QVSEDIT – game"
expect_screen "$(menu_picture)"
"$QVS_X11_PROBE" close "$WIN" || fail "could not send the close request"
for _ in $(seq 100); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
! kill -0 "$APP_PID" 2>/dev/null || fail "the editor still runs after its window was closed"
APP_PID=""
note "started from the per-user launcher on the game's SAVE7.GAM, it opened that folder"
