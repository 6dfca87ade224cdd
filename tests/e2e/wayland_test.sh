#!/bin/bash
# The window on a Wayland desktop, natively (SDL_VIDEODRIVER=wayland):
# Weston runs as a nested compositor in the test's X server, and the
# editor speaks only Wayland to it (DISPLAY unset). The protocol log
# (WAYLAND_DEBUG) shows what the compositor is told: the title naming the
# folder, the 640x480 minimum (plus the title bar's height), and the title
# bar drawn by the libdecor plugin as subsurfaces. Keys typed into Weston's
# window reach the editor: 5 ends it with status 0.
. "$(dirname "$0")/lib.sh"

command -v weston >/dev/null || fail "weston is not installed (tools/install-deps test)"

start_x_server 1280x1024
game=$(make_game_dir game)

XDG_RUNTIME_DIR=$E2E_WORK/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
socket=qvs-wayland
# Weston in the window manager's place, so the clean-up ends it too; its
# software renderer, as there is no GPU here.
weston --backend=x11-backend.so --use-pixman --socket="$socket" --width=1024 --height=768 --idle-time=0 \
  --no-config >"$E2E_WORK/wm.log" 2>&1 &
WM_PID=$!
echo "$WM_PID" >"$E2E_WORK/wm.pid"
compositor=$("$QVS_X11_PROBE" window "Weston Compositor - screen0" 15000) ||
  fail "Weston did not start: $(tail -n 5 "$E2E_WORK/wm.log")"
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "Weston made no socket"
note "Weston (pid $WM_PID) on $DISPLAY"

log=$E2E_WORK/stderr
(cd "$game" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland WAYLAND_DEBUG=client \
  "$QVSEDIT" --no-settings) >"$E2E_WORK/stdout" 2>"$log" &
APP_PID=$!
echo "$APP_PID" >"$E2E_WORK/app.pid"

# Waits until the protocol log has a line matching $1.
expect_told() {
  for _ in $(seq 200); do
    grep -Eq "$1" "$log" && return 0
    kill -0 "$APP_PID" 2>/dev/null || fail "qvsedit ended before telling the compositor '$1'"
    sleep 0.05
  done
  fail "the compositor was never told '$1'"
}
expect_told 'xdg_toplevel@[0-9]+\.set_title\("QVSEDIT – game"\)'
expect_told 'xdg_toplevel@[0-9]+\.set_min_size\(640, [0-9]+\)'
min_height=$(grep -Eo 'set_min_size\(640, [0-9]+\)' "$log" | tail -n 1 | grep -Eo '[0-9]+\)$' | tr -d ')')
[ "$min_height" -ge 480 ] || fail "the minimum height told is $min_height, under 480"
note "title and minimum size 640x$min_height told to the compositor"
grep -q 'wl_subcompositor@[0-9]*\.get_subsurface' "$log" || fail "no title bar: libdecor drew no frame"
note "title bar drawn by the libdecor plugin"

# The editor's window takes the compositor's keyboard focus when shown; a
# click could land beside it and take the focus away, so none is made.
expect_told 'wl_keyboard@[0-9]+\.enter'
xdotool windowfocus "$compositor" 2>/dev/null || true
sleep 0.3
xdotool key 5
wait_editor_exit
[ "$APP_STATUS" -eq 0 ] || fail "key 5 ended with status $APP_STATUS"
grep -Eq 'wl_keyboard@[0-9]+\.key\(' "$log" || fail "no key reached the editor through Wayland"
note "a key typed into Weston reached the editor; 5 ended it with status 0"
